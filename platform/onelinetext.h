#pragma once

#include <QString>

namespace platform {

// The most characters of one text that a list cell or a one-line label
// shows; what follows is left off behind "…".
constexpr qsizetype kOneLineLength = 3000;

// A text as a one-line view shows it, for display only:
// - every run of line breaks and tabs, in any mix (CR LF, CR, LF, VT, FF,
//   NEL, U+2028, U+2029, TAB), becomes one space; spaces stay as they are;
// - of a longer text only the first kOneLineLength characters, then "…";
// - a text holding right-to-left letters or digits, or direction controls,
//   is set between U+2068 and U+2069 (first-strong isolate), so that it
//   cannot reorder what stands beside it. A text without them lays out the
//   same with or without the isolate and is left as it is.
// A text needing none of this is returned unchanged (no copy); the empty
// text gives the empty text.
QString oneLineText(const QString &text);

// The first length characters of a text that oneLineText gave, then "…":
// never between the two halves of a surrogate pair, and every isolate that
// they open is closed before the "…", so that the cut text still cannot
// reorder what follows it. length is taken between 0 and the text's size.
QString cutOneLineText(const QString &shown, qsizetype length);

} // namespace platform
