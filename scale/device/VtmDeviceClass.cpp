#include "VtmDeviceClass.h"

#include "VtmDevice.h"
#include "uAux.h"

TVtmDeviceClass::TVtmDeviceClass(TVtmDevice* AOwner) : fpOwner(AOwner) {
    if (!AOwner) throw EVtmError(QStringLiteral("Dono de TVtmDeviceClass deve ser TVtmDevice"));
}

void TVtmDeviceClass::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    GravaLog(QStringLiteral("   %1.Conectar(%2, %3)").arg(ClassName(), APorta).arg(ATimeOutMilissegundos).toUtf8());
    fpPorta = APorta;
}

void TVtmDeviceClass::Desconectar(bool IgnorarErros) {
    GravaLog(QStringLiteral("   %1.Desconectar(%2)")
                 .arg(ClassName(), IgnorarErros ? QStringLiteral("True") : QStringLiteral("False"))
                 .toUtf8());
}

void TVtmDeviceClass::EnviaByte(quint8 AByte) { EnviaString(QByteArray(1, char(AByte))); }

QByteArray TVtmDeviceClass::LeString(int, int, const QByteArray&) { return {}; }

quint8 TVtmDeviceClass::LeByte(int ATimeOutMilissegundos) {
    const QByteArray Bytes = LeString(ATimeOutMilissegundos, 1, {});
    return Bytes.isEmpty() ? 0 : quint8(Bytes[0]);
}

void TVtmDeviceClass::Limpar() {
    while (!LeString(100, 0, {}).isEmpty()) {
    }
}

void TVtmDeviceClass::GravaLog(const QByteArray& AString, bool Traduz) { fpOwner->GravaLog(AString, Traduz); }

void TVtmDeviceClass::DoException(const EVtmError& E) {
    GravaLog(QByteArrayLiteral("EVtmError: ") + E.Message().toUtf8());
    throw E;
}

void TVtmDeviceIndisponivel::Conectar(const QString& APorta, int ATimeOutMilissegundos) {
    TVtmDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    DoException(EVtmError(QStringLiteral("Dispositivo %1 não disponível nesta versão: %2").arg(FNome, APorta)));
}
