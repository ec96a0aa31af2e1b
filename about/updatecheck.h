#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <functional>

// The network side of the update check (Functies::Uptodate).
namespace UpdateCheck {

// The largest update notice that is read; a longer one counts as none.
constexpr qint64 kMaxNoticeBytes = 64 * 1024;

// Fetches the update notice with one HTTP GET, made by the helper program
// in a bounded process that is killed when the time-out has passed. Returns
// the body only when a reply with a 2xx status arrived whole, at most
// kMaxNoticeBytes long, within the time-out; otherwise (no connection, no
// name, time-out, error status, redirection to another server, a body cut
// short or too long, a helper that fails or is not there, the program
// quitting) returns an empty array. Redirections on the same server are
// followed; no request header of our own is sent. Blocks the calling thread.
QByteArray fetchNotice(const QUrl &address, std::chrono::milliseconds timeout);

// For tests only: replaces fetchNotice within Functies::Uptodate (an empty
// function restores it).
using Fetcher = std::function<QByteArray(const QUrl &, std::chrono::milliseconds)>;
void setFetcherForTesting(Fetcher fetcher);

// For tests only: Functies::AbortUpdateCheck() ends the pending check and
// makes every later one give up at once (the program is quitting); this
// lets checks run again.
void allowAgainForTesting();

} // namespace UpdateCheck
