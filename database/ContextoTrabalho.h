#pragma once

// The working context the start-up checks hand their keys to: the main window implements it;
// tools and tests use TContextoSimples.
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

// The keys and nothing else.
class TContextoSimples : public TContextoTrabalho {
public:
    int IdcEquipamento() const override { return FEquipamento; }
    int IdcEmpresa() const override { return FEmpresa; }
    int IdcUsuario() const override { return FUsuario; }
    void SetIdcEquipamento(int Value) override { FEquipamento = Value; }
    void SetIdcEmpresa(int Value) override { FEmpresa = Value; }
    void SetIdcUsuario(int Value) override { FUsuario = Value; }

private:
    int FEquipamento = 0;
    int FEmpresa = 0;
    int FUsuario = 0;
};
