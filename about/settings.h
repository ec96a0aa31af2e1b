#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

// The built-in settings of the update check and of the two web pages. All
// addresses lie on the maker's web server, whose base address is fixed when
// the program is built.
namespace Settings {

// The program's own version text.
QString version();

// The maker's server, e.g. "http://www.kestrila.example" (no final "/").
QUrl serverBase();
// The update notice: <server>/update/Kestrila.txt
QUrl updateNoticeUrl();
// The product page: <server>/software/kestrila
QUrl productPageUrl();
// The maker's home page: <server>/
QUrl homePageUrl();

// How long the update check waits for the whole notice (10 seconds).
std::chrono::milliseconds updateTimeout();

// For tests only: another server (a local one) and another time-out. An
// empty URL or a zero duration brings back the built-in value. Set them
// before a check starts.
void setServerBaseForTesting(const QUrl &base);
void setUpdateTimeoutForTesting(std::chrono::milliseconds timeout);

} // namespace Settings
