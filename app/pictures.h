#pragma once

#include <QImage>
#include <QString>

// Pictures by file name, loaded at their first request and kept for the run.
// A file that cannot be loaded gives a null image, is not kept, and is tried
// again at the next request.

// Toolbar icon "Actions-document-save-icon.png".
QImage Actionsdocumentsaveicon();
// Detail window's copy icon "Actions-edit-paste-icon (1).png".
QImage Actionseditpasteicon1();
// About window's product logo "Kestrila.png" and maker's logo "Morvane.jpg".
QImage Kestrila();
QImage Morvane();

// Loads a picture by file name from the program's resources (":/pictures/")
// or, failing that, from a "resources" folder beside the program or in the
// folder that setPictureFolder named. Null when none can be read.
QImage loadPicture(const QString &fileName);

// For tests: where pictures are looked for first ("" for the default), and
// how many times a file was read since the start.
void setPictureFolder(const QString &folder);
int pictureLoadCount(const QString &fileName);
// For tests: forgets every cached picture.
void clearPictureCache();
