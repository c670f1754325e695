// Display and drawer bytes written through the device ports.
#include "pos/PosDevices.h"

#include "common/SystemParams.h"
#include "platform/DevicePort.h"

namespace pos {
namespace {

QString displayPort(const PosParams &params)
{
    if (params.displayPort < 1 || params.displayPort > 8)
        return {};
    return QStringLiteral("COM") + QString::number(params.displayPort);
}

} // namespace

QByteArray displayBytes(const QString &amount)
{
    const QString text = amount.isEmpty() ? QStringLiteral("0.00") : amount;
    return QByteArray("\x0C\x1B\x73\x32\x1B\x51\x41", 7) + text.toLatin1() + QByteArray("\x0D", 1);
}

QByteArray drawerBytes() { return QByteArray("\x1B\x70\x00\x3F\x3F", 5); }

void ComKxInit(const PosParams &params)
{
    const QString port = displayPort(params);
    if (!port.isEmpty())
        DevicePort::prepareSerial(port, CustomerDisplayBaud == QLatin1String("2400") ? 2400 : 9600);
}

void setMoneyValue(const PosParams &params, const QString &amount)
{
    const QString port = displayPort(params);
    if (!port.isEmpty())
        DevicePort::write(port, displayBytes(amount));
}

void openQx(const PosParams &params)
{
    if (params.drawerPort == 1)
        DevicePort::write(QStringLiteral("PRINTER"), drawerBytes());
    else if (params.drawerPort == 2)
        DevicePort::write(QStringLiteral("LPT1"), drawerBytes());
}

} // namespace pos
