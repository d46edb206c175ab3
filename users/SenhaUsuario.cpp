/*
 * Wraps libsodium's Argon2id hashing and checking of passwords and the making of random
 * provisional ones. Every entry point calls IniciaSodium first, and each copy of a password's
 * bytes lives in a TSenhaEmBytes that zeroes it when it goes out of scope.
 */
#include "SenhaUsuario.h"

#include "uAux.h"

#include <QByteArray>

#include <sodium.h>

namespace {
void IniciaSodium() {
    // sodium_init returns 0 on first success and 1 when already done, so calling it before each
    // use is harmless; only a negative result throws.
    if (sodium_init() < 0)
        throw EVtmError(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia (libsodium): "
                                       "reinstale o programa."));
}

// The password's bytes, wiped from memory when no longer needed.
struct TSenhaEmBytes {
    QByteArray Bytes;
    explicit TSenhaEmBytes(const QString& Senha) : Bytes(Senha.toUtf8()) {}
    // sodium_memzero wipes the UTF-8 copy before the QByteArray releases it.
    ~TSenhaEmBytes() { sodium_memzero(Bytes.data(), std::size_t(Bytes.size())); }
    TSenhaEmBytes(const TSenhaEmBytes&) = delete;
    TSenhaEmBytes& operator=(const TSenhaEmBytes&) = delete;
};
} // namespace

TLimitesSenha TLimitesSenha::Producao() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

TLimitesSenha TLimitesSenha::Minimo() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

QString HashDaSenha(const QString& Senha, const TLimitesSenha& Limites) {
    IniciaSodium();
    const TSenhaEmBytes Bytes(Senha);
    // crypto_pwhash_str_alg writes a NUL-terminated text into this buffer, which fromLatin1 reads
    // up to the NUL.
    char Hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(Hash, Bytes.Bytes.constData(), std::size_t(Bytes.Bytes.size()),
                              Limites.Operacoes, Limites.Memoria, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw EVtmError(QStringLiteral("Não houve memória para proteger a senha: feche outros programas e "
                                       "tente de novo."));
    return QString::fromLatin1(Hash);
}

bool SenhaConfere(const QString& Hash, const QString& Senha) {
    IniciaSodium();
    const QByteArray Guardado = Hash.toLatin1();
    // An empty hash, or one too long to fit crypto_pwhash_STRBYTES with its terminator, is false
    // without calling libsodium.
    if (Guardado.isEmpty() || Guardado.size() >= crypto_pwhash_STRBYTES) return false;
    const TSenhaEmBytes Bytes(Senha);
    return crypto_pwhash_str_verify(Guardado.constData(), Bytes.Bytes.constData(),
                                    std::size_t(Bytes.Bytes.size())) == 0;
}

QString SenhaProvisoria(int Tamanho) {
    IniciaSodium();
    static const char Simbolos[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString Senha;
    for (int Indice = 0; Indice < Tamanho; ++Indice)
        Senha += QLatin1Char(Simbolos[randombytes_uniform(sizeof(Simbolos) - 1)]);
    return Senha;
}
