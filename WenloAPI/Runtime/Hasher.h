#pragma once

// The hasher that wire values feed, and the text equality they use.
//
// Texts compare by Unicode canonical equivalence (a precomposed é equals e
// followed by a combining acute), so both sides of a comparison, and every
// text fed to a hasher, go through the same normal form.

#include <QHashFunctions>
#include <QString>

#include <cstring>

namespace wenlo::Wire {

inline bool textEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// Qt's own qHash overloads are called by their qualified name: an unqualified
// call would stop at the first namespace around us that declares any qHash
// (ours declare many for their records), and for integers no argument-
// dependent lookup brings Qt's back.
class Hasher
{
public:
    explicit Hasher(size_t seed = 0) : m_state(seed) { }

    void feed(qint64 value) { m_state = QT_PREPEND_NAMESPACE(qHash)(value, m_state); }
    void feedByte(quint8 byte) { m_state = QT_PREPEND_NAMESPACE(qHash)(byte, m_state); }
    void feed(bool value) { feedByte(value ? 1 : 0); }
    void feed(const QString &text)
    {
        // normalized() hands back the same text when it is already in form C.
        m_state = QT_PREPEND_NAMESPACE(qHash)(text.normalized(QString::NormalizationForm_C), m_state);
    }
    void feed(double value)
    {
        // 0.0 and -0.0 are equal, so they feed one pattern.
        if (value == 0.0)
            value = 0.0;
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        m_state = QT_PREPEND_NAMESPACE(qHash)(bits, m_state);
    }

    // Copying a hasher copies its state: the map rule hashes each entry on
    // its own copy.
    size_t finalize() const { return m_state; }

private:
    size_t m_state;
};

} // namespace wenlo::Wire
