#pragma once
// A file written whole or not at all, for every file the window writes on
// the user's request (a battery, an exported plot).
//
// QSaveFile writes beside the old file and renames over it on commit(). In
// Qt 6.4 its own buffer is flushed inside commit(), and a failed flush
// there (a full disk) is lost: half a file is renamed over the old one
// (QTBUG-75077). So the file is opened unbuffered and every write checked
// where it happens, with its reason; a file size limit (SIGXFSZ) fails the
// write with EFBIG instead of ending the program.

#include <QByteArray>
#include <QString>

namespace Voltmere {

// Writes Bytes to Path; the reason when that fails, the old file left as it
// was, or an empty text.
QString SaveWholeFile(const QString& Path, const QByteArray& Bytes);

} // namespace Voltmere
