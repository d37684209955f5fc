#include "WholeFile.h"

#include <QSaveFile>

#include <csignal>

namespace Voltmere {

QString SaveWholeFile(const QString& Path, const QByteArray& Bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    QSaveFile Target(Path);
    if (!Target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Target.errorString();
    for (qint64 Done = 0; Done < Bytes.size();) {
        const qint64 Wrote = Target.write(Bytes.constData() + Done, Bytes.size() - Done);
        if (Wrote <= 0) {
            const QString Why = Target.errorString();
            Target.cancelWriting();
            return Why;
        }
        Done += Wrote;
    }
    if (!Target.commit())
        return Target.errorString();
    return {};
}

} // namespace Voltmere
