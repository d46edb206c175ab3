#pragma once

// The working context the start-up checks hand their keys to: the main window implements it,
// tests use a plain object.
class TContextoTrabalho {
public:
    virtual ~TContextoTrabalho() = default;
    virtual int IdcEquipamento() const = 0;
    virtual int IdcEmpresa() const = 0;
    virtual int IdcUsuario() const = 0;
    virtual void SetIdcEquipamento(int Value) = 0;
    virtual void SetIdcEmpresa(int Value) = 0;
    virtual void SetIdcUsuario(int Value) = 0;
};
