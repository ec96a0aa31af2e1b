/*
 * Keeps one process-wide hook that setMessageHook swaps and showMessage calls.
 */
#include "platform/messagehook.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
// Built on first use, so it is ready even for calls made during static initialisation.
MessageHook &currentHook()
{
    static MessageHook hook;
    return hook;
}
} // namespace

MessageHook setMessageHook(MessageHook hook)
{
    return std::exchange(currentHook(), std::move(hook));
}

void showMessage(const QString &text)
{
    if (const MessageHook &hook = currentHook()) {
        hook(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace platform
