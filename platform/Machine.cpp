// Processors and available memory of the machine.
#include "platform/Machine.h"

#include <QFile>
#include <QThread>

namespace Machine {

int processors() { return std::max(1, QThread::idealThreadCount()); }

qint64 availableMemory()
{
    // Linux: "MemAvailable:  123456 kB" counts free memory and the caches the kernel can drop.
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kb * 1024 : -1;
    }
    return -1;
}

} // namespace Machine
