#pragma once

#include <QString>

#include <functional>

namespace platform {

// Shows one text to the user and returns once it is dismissed. The
// application points this at a modal message box; tests point it at a
// capture. With no hook set, the text goes to standard error.
using MessageHook = std::function<void(const QString &text)>;

// Replaces the hook and returns the previous one (empty when none was set).
MessageHook setMessageHook(MessageHook hook);

// Shows the text through the current hook.
void showMessage(const QString &text);

// The cooperative yield point of long loops. It does nothing: it must never
// run the event loop, which would let other handlers in mid-read.
inline void cooperativeYield() {}

} // namespace platform
