#pragma once
// Secret bytes (the data file's password and raw key): kept in memory that is locked, left out of
// core dumps and guarded by inaccessible pages (libsodium's sodium_malloc), wiped when the last copy
// goes. Copies share one read-only buffer. Texts that passed through ordinary memory on their way in
// are the caller's to wipe (wipe() below).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace kld::platform {

class Secret {
public:
    Secret() = default;
    explicit Secret(QByteArrayView bytes);
    // The text's UTF-8 bytes.
    static Secret fromText(const QString &text);
    // The bytes written as hex digits (no "x'...'"), or the bytes the hex digits stand for: empty
    // when the text holds anything but an even number of hex digits.
    Secret toHex() const;
    static Secret fromHex(QByteArrayView digits);

    bool isEmpty() const { return size() == 0; }
    qsizetype size() const;
    const char *data() const;
    QByteArrayView view() const { return {data(), size()}; }

    // An ordinary copy, for tools and tests only: it is not protected.
    QString toText() const;

    friend bool operator==(const Secret &a, const Secret &b);
    friend bool operator!=(const Secret &a, const Secret &b) { return !(a == b); }

private:
    struct Buffer;
    explicit Secret(std::shared_ptr<const Buffer> buffer) : m_buffer(std::move(buffer)) {}
    std::shared_ptr<const Buffer> m_buffer;
};

// A writable buffer of protected memory, for building a secret in place.
class SecretBuffer {
public:
    explicit SecretBuffer(qsizetype size);
    ~SecretBuffer();
    SecretBuffer(const SecretBuffer &) = delete;
    SecretBuffer &operator=(const SecretBuffer &) = delete;
    char *data() { return m_data; }
    qsizetype size() const { return m_size; }
    // The first size bytes, as a secret.
    Secret take(qsizetype size) const;

private:
    char *m_data;
    qsizetype m_size;
};

// Overwrites the text's characters (its shared buffer, whoever else holds it).
void wipe(QString &text);
void wipe(QByteArray &bytes);

} // namespace kld::platform
