#pragma once

#include <QString>

#include <cstddef>

// How much work and memory hashing a password costs (Argon2id): the more, the slower a stolen
// hash is to guess. Production is the one the program uses; Minimo only keeps tests quick.
struct TLimitesSenha {
    unsigned long long Operacoes;
    std::size_t Memoria;
    static TLimitesSenha Producao();
    static TLimitesSenha Minimo();
};

// The password's hash with a salt of its own, as a text that carries its parameters
// ("$argon2id$v=19$m=...,t=...,p=1$..."). Raises EVtmError when the memory cannot be had.
QString HashDaSenha(const QString& Senha, const TLimitesSenha& Limites);

// Whether Senha is the password Hash was made from; false for an empty or damaged Hash.
bool SenhaConfere(const QString& Hash, const QString& Senha);

// A random password of Tamanho letters and digits that cannot be taken for one another (no 0, O, 1,
// l or I), for a user to type once and then change.
QString SenhaProvisoria(int Tamanho = 12);
