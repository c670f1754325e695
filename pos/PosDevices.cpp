// Display and drawer bytes written through the device ports.
#include "pos/PosDevices.h"

#include "common/SystemParams.h"
#include "database/Database.h"
#include "platform/AppSettings.h"
#include "platform/DevicePort.h"

namespace pos {
namespace {

// Builds the byte sequences for the customer display and the cash drawer and sends them to the
// port that the checkout parameters name. A port number outside 1 to 8 becomes an empty name,
// which the display functions take as "no display" and skip. The last functions offer and record
// the display port, in a table of their own use.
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
    // Characters outside Latin-1 cannot be sent and are replaced by toLatin1.
    return QByteArray("\x0C\x1B\x73\x32\x1B\x51\x41", 7) + text.toLatin1() + QByteArray("\x0D", 1);
}

// The explicit length is needed because the third byte is zero; without it the array would end
// after two bytes.
QByteArray drawerBytes() { return QByteArray("\x1B\x70\x00\x3F\x3F", 5); }

void ComKxInit(const PosParams &params)
{
    const QString port = displayPort(params);
    // Any setting other than the exact text "2400" selects 9600.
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

QStringList displayPortChoices()
{
    QStringList ports;
    for (const QString &key : AppSettings::childKeys(QStringLiteral("Devices")))
        if (key.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
            ports << key.toUpper();
    if (ports.isEmpty())
        ports = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
    return ports;
}

QString storedDisplayPort(Database &db)
{
    return db.text(QStringLiteral("select pos_com from jxc_poskx order by id limit 1"));
}

void storeDisplayPort(Database &db, const QString &port)
{
    if (port.isEmpty())
        return;
    // The delete and the insert are committed together, so the old port is not given up before the
    // new one is stored.
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_poskx"));
    db.insert(QStringLiteral("jxc_poskx"), {{QStringLiteral("pos_com"), port}});
    tx.commit();
}

} // namespace pos
