#pragma once

// Fixtures of the in-memory sample service that several tests share.

#include <QString>
#include <QUuid>

namespace wenlo::test {

inline const QString sampleKey = QStringLiteral("sample-key");

// The sample objects' fixed ids.
inline const QUuid tindrel {QStringLiteral("0199A000-0000-7000-8000-000000000001")};
inline const QUuid ormelund {QStringLiteral("0199A000-0000-7000-8000-000000000002")};
inline const QUuid order5001 {QStringLiteral("0199A000-0000-7000-8000-000000000003")};
inline const QUuid espresso {QStringLiteral("0199A000-0000-7000-8000-000000000004")};
inline const QUuid brazil {QStringLiteral("0199A000-0000-7000-8000-000000000005")};

} // namespace wenlo::test
