#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>

// The tasks of the helper program. Each takes its input whole and gives its
// result as bytes; false (and no result) when it has none.
namespace helper {

// The preview picture of an attachment: the input is the canvas size line
// and the attachment's bytes, the output the picture (previewformat.h).
// False when the bytes give no picture.
bool preview(QByteArray input, QByteArray *output);

// The body of one HTTP GET of address, when a reply with a 2xx status
// arrived whole within the time-out, at most maxBytes long. Redirections on
// the same server are followed; no header of our own is sent. False for
// anything else. Runs an event loop.
bool fetch(const QUrl &address, std::chrono::milliseconds timeout, qint64 maxBytes, QByteArray *output);

} // namespace helper
