// Device ports written as files; serial lines set through termios.
#include "platform/DevicePort.h"

#include "platform/AppSettings.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Turns port names into device paths and passes the work to a replaceable DeviceWriter. The
// default writer opens the device with POSIX calls and closes it again within each call, so no
// descriptor is held between calls. Both prepareSerial() and write() resolve the name through
// devicePath() first and give false, without asking the writer, when it yields no path. A speed
// outside the listed ones falls back to 9600 baud.
speed_t speedOf(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    default:
        return B9600;
    }
}

class FileDeviceWriter : public DeviceWriter {
public:
    bool prepareSerial(const QString &path, int baud) override
    {
        // O_NONBLOCK keeps the open from waiting for a carrier signal; O_NOCTTY keeps the line
        // from becoming the program's controlling terminal.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        termios t{};
        bool ok = tcgetattr(fd, &t) == 0;
        if (ok) {
            cfmakeraw(&t);
            cfsetispeed(&t, speedOf(baud));
            cfsetospeed(&t, speedOf(baud));
            // The size bits must be cleared before CS8 is set, as CSIZE is a mask over several
            // bits. CLOCAL then ignores the modem control lines.
            t.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
            t.c_cflag |= CS8 | CLOCAL | CREAD;
            ok = tcsetattr(fd, TCSANOW, &t) == 0;
        }
        ::close(fd);
        return ok;
    }
    bool write(const QString &path, const QByteArray &bytes) override
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        qsizetype done = 0;
        // A device may take only part of the bytes, so the rest is offered again. An error or a
        // full buffer ends the loop, and false can then mean that some bytes did go out.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
        return done == bytes.size();
    }
};

std::unique_ptr<DeviceWriter> &current()
{
    static std::unique_ptr<DeviceWriter> w = std::make_unique<FileDeviceWriter>();
    return w;
}

} // namespace

namespace DevicePort {

QString devicePath(const QString &portName)
{
    const QString name = portName.trimmed().toUpper();
    // The settings come first, so they can also map a name that none of the rules below knows.
    const QString configured = AppSettings::value(QStringLiteral("Devices/") + name).toString();
    if (!configured.isEmpty())
        return configured;
    // One or two digits without a leading zero: "com3 " becomes COM3 and gives /dev/ttyS2, while
    // COM0 and COM100 fall through to the empty path.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]?)$"));
    if (const auto m = com.match(name); m.hasMatch())
        return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
    if (name == QLatin1String("LPT1"))
        return QStringLiteral("/dev/lp0");
    if (name == QLatin1String("PRINTER"))
        return QStringLiteral("/dev/usb/lp0");
    return {};
}

bool prepareSerial(const QString &portName, int baud)
{
    const QString path = devicePath(portName);
    return !path.isEmpty() && writer().prepareSerial(path, baud);
}

bool write(const QString &portName, const QByteArray &bytes)
{
    const QString path = devicePath(portName);
    return !path.isEmpty() && writer().write(path, bytes);
}

DeviceWriter &writer() { return *current(); }

// Null restores the default writer, so writer() always has an object to return. The previous
// writer is destroyed here, which ends any reference taken from writer() before.
void setWriter(std::unique_ptr<DeviceWriter> w) { current() = w ? std::move(w) : std::make_unique<FileDeviceWriter>(); }

} // namespace DevicePort
