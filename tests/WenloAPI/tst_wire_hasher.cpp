// The hasher behind every wire value's qHash, included after a header of
// ours that declares a qHash in namespace wenlo (as the core library's
// record headers do): Qt's overloads must still be the ones it calls. Before
// that was so, this file did not compile.

#include <QHashFunctions>

#include <cstddef>
#include <cstring>

namespace wenlo {
struct Marker {
};
inline size_t qHash(const Marker &, size_t seed = 0)
{
    return seed;
}
} // namespace wenlo

// clang-format off: the order above is the point of this test.
#include "WenloAPI/Runtime/Hasher.h"
// clang-format on

#include <QTest>

using namespace wenlo;

class TestWireHasher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedsQtsOwnHashes()
    {
        const size_t seed = 7;
        Wire::Hasher numbers(seed);
        numbers.feed(qint64(42));
        numbers.feedByte(3);
        numbers.feed(2.5);
        size_t expected = ::qHash(qint64(42), seed);
        expected = ::qHash(quint8(3), expected);
        quint64 bits;
        const double half = 2.5;
        std::memcpy(&bits, &half, sizeof bits);
        expected = ::qHash(bits, expected);
        QCOMPARE(numbers.finalize(), expected);
    }
};

QTEST_GUILESS_MAIN(TestWireHasher)
#include "tst_wire_hasher.moc"
