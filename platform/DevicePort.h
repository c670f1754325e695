// Ports of the devices around a till: the customer display on a serial port ("COM1" ..
// "COM8"), a cash drawer on the parallel port ("LPT1") or behind the receipt printer
// ("PRINTER"). A port name maps to a device path through the settings file (key
// "Devices/<name>"), with the usual device of the system as the default. Writing sends the
// bytes unchanged; a device that cannot be opened only gives false.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class DeviceWriter {
public:
    virtual ~DeviceWriter() = default;
    // Sets the line of a serial device (8 data bits, no parity, one stop bit); false when
    // the device cannot be opened.
    virtual bool prepareSerial(const QString &path, int baud) = 0;
    virtual bool write(const QString &path, const QByteArray &bytes) = 0;
};

namespace DevicePort {

// The device path of the port: the settings file's "Devices/<name>", else /dev/ttyS<n-1>
// for COMn, /dev/lp0 for LPT1 and /dev/usb/lp0 for the receipt printer.
QString devicePath(const QString &portName);
bool prepareSerial(const QString &portName, int baud);
bool write(const QString &portName, const QByteArray &bytes);

// The writer in use (files and terminals by default); tests may put another in place.
DeviceWriter &writer();
void setWriter(std::unique_ptr<DeviceWriter> writer);

} // namespace DevicePort
