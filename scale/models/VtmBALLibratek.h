#pragma once

#include "VtmBALClass.h"

// Libratek indicators: they send by themselves ("ST" stable, "US" unstable, "OL" overload);
// a reading takes packets until a weight arrives.
class TVtmBALLibratek : public TVtmBALClass {
public:
    explicit TVtmBALLibratek(TVtmBAL* AOwner);
    double LePeso(int MillisecTimeOut) override;
    void LeSerial(int MillisecTimeOut) override;
    double InterpretarRepostaPeso(const QByteArray& aResposta) override;

private:
    QByteArray fpTextoPeso;     // the weight field of the last answer, for the log
    bool fpPortaFalhou = false; // the last read got nothing from the port (time-out, lost line)
};
