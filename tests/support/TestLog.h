#pragma once

// Every test process writes its log lines and the error texts its tasks end
// with to a file in WENLO_TEST_LOG_DIR, and the secrets it handled (keys,
// tokens, verifiers) to a file beside it. After the suite, secretscan reads
// them all and fails when any secret shows up in any log: the suite-wide
// check that no secret reaches a log line or an error text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace wenlo::test {

// Starts recording for this process; each test program calls it once, at
// application start (TestLogStart.cpp does that for every test).
void startTestLog();

// A secret this test handles. Values shorter than 8 characters are ignored:
// they would match ordinary words.
void markSecret(const QString &value);

// An error text the test saw, recorded like a log line.
void recordErrorText(const QString &text);

// The secrets a request or answer body carries in the fields the server's
// protocol keeps secret, and the bearer key of an Authorization header.
void markSecretsInBody(QByteArrayView json, bool isRequest);
void markSecretInAuthorization(QByteArrayView header);

} // namespace wenlo::test
