/*
 * Holds byte strings in libsodium's guarded memory. Bytes are copied once into a Buffer, which
 * then turns read-only and is shared by the copies of a Secret. Hex conversions work in a writable
 * SecretBuffer, whose take() copies the result into a new Secret before the working memory is
 * wiped. An empty Secret has no Buffer at all.
 */
#include "secret.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace kld::platform {

namespace {

void *protectedMemory(qsizetype size)
{
    if (sodium_init() < 0)
        throw std::bad_alloc();
    void *memory = sodium_malloc(size_t(size > 0 ? size : 1));
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

} // namespace

struct Secret::Buffer {
    explicit Buffer(QByteArrayView bytes)
        : data(static_cast<char *>(protectedMemory(bytes.size()))), size(bytes.size())
    {
        if (size > 0)
            std::memcpy(data, bytes.data(), size_t(size));
        sodium_mprotect_readonly(data);
    }
    ~Buffer() { sodium_free(data); } // wipes it
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    char *data;
    qsizetype size;
};

Secret::Secret(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        m_buffer = std::make_shared<const Buffer>(bytes);
}

Secret Secret::fromText(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    Secret secret(utf8);
    wipe(utf8);
    return secret;
}

Secret Secret::toHex() const
{
    // sodium_bin2hex also writes a closing NUL: 32 bytes need a 65-byte buffer, of which take()
    // keeps 64.
    SecretBuffer digits(size() * 2 + 1);
    sodium_bin2hex(digits.data(), size_t(digits.size()), reinterpret_cast<const unsigned char *>(data()),
                   size_t(size()));
    return digits.take(size() * 2);
}

Secret Secret::fromHex(QByteArrayView digits)
{
    if (digits.size() % 2 != 0)
        return {};
    SecretBuffer bytes(digits.size() / 2);
    size_t written = 0;
    const char *end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at the first non-hex character without failing,
    // so the count and the end position are checked too: for "12zz" it writes 1 byte of 2, and the
    // result is empty.
    if (sodium_hex2bin(reinterpret_cast<unsigned char *>(bytes.data()), size_t(bytes.size()), digits.data(),
                       size_t(digits.size()), nullptr, &written, &end)
            != 0
        || qsizetype(written) != bytes.size() || end != digits.data() + digits.size())
        return {};
    return bytes.take(bytes.size());
}

qsizetype Secret::size() const
{
    return m_buffer ? m_buffer->size : 0;
}

const char *Secret::data() const
{
    return m_buffer ? m_buffer->data : "";
}

QString Secret::toText() const
{
    return QString::fromUtf8(data(), size());
}

bool operator==(const Secret &a, const Secret &b)
{
    return a.size() == b.size() && (a.size() == 0 || sodium_memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

SecretBuffer::SecretBuffer(qsizetype size) : m_data(static_cast<char *>(protectedMemory(size))), m_size(size)
{
}

SecretBuffer::~SecretBuffer()
{
    sodium_free(m_data);
}

Secret SecretBuffer::take(qsizetype size) const
{
    return Secret(QByteArrayView(m_data, std::min(size, m_size)));
}

void wipe(QString &text)
{
    // Goes through constData(), since data() would detach a shared text and wipe only the new
    // copy. A text without an allocation of its own, such as a literal, is skipped because its
    // memory may be read-only.
    if (!text.isEmpty() && text.data_ptr().isMutable())
        sodium_memzero(const_cast<QChar *>(text.constData()), size_t(text.size()) * sizeof(QChar));
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty() && bytes.data_ptr().isMutable())
        sodium_memzero(const_cast<char *>(bytes.constData()), size_t(bytes.size()));
}

} // namespace kld::platform
