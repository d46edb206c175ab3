#pragma once

#include "VtmDeviceClass.h"

#include <QSerialPort>

#include <memory>

// Whether a port string names a serial device: COM and its number (COM3, also \\.\COM12), or a
// terminal's device path: /dev/tty…, /dev/serial/… (the names udev gives adapters) or a
// pseudo-terminal /dev/pts/N (a virtual serial port). Any other path is not a serial port.
bool NomeSerial(const QString& Porta);

// The serial transport: COM3, \\.\COM12 or, outside Windows, a device path such as /dev/ttyUSB0,
// opened with the owner's Baud, Data, Parity, Stop and flow control.
class TVtmDeviceSerial : public TVtmDeviceStream {
public:
    explicit TVtmDeviceSerial(TVtmDevice* AOwner);

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void Limpar() override;
    QString ClassName() const override { return QStringLiteral("TVtmDeviceSerial"); }

    QSerialPort* Serial() const { return FSerial.get(); }

protected:
    QIODevice* Stream() const override { return FSerial.get(); }
    bool Aberto() const override { return FSerial->isOpen(); }
    [[noreturn]] void RaiseWriteError() override;
    [[noreturn]] void RaiseReadError() override;

private:
    // Raises "<Acao, %1 the port string>: <what happened>. <what to do>" from the port's error, which
    // it clears; Padrao stands for an error the port did not name. Fechar closes the port first.
    [[noreturn]] void RaiseSerialError(const QString& Acao, bool Fechar = false,
                                       QSerialPort::SerialPortError Padrao = QSerialPort::UnknownError);

    std::unique_ptr<QSerialPort> FSerial;
};
