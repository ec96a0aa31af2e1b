#pragma once

class QPlainTextEdit;

namespace platform {

// Makes a text area draw its selection only while it has the keyboard focus;
// the selection itself is kept. Safe to call once per text area.
void hideSelectionWithoutFocus(QPlainTextEdit *area);

} // namespace platform
