#pragma once

// Runs the eqmap executable (EQMAP_EXECUTABLE) as a user runs it from a shell with no display,
// in English, for the tests of its command line. The event loop turns while it runs, so that a
// server of the test's own can answer it.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

struct Run {
    int status = -1; // the exit status; -1 when it crashed or did not end within a minute
    QByteArray output;
    QString error; // standard error
};

inline Run eqmap(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(EQMAP_EXECUTABLE), arguments);
    process.write(input);
    process.closeWriteChannel();
    Run run;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000)
        QTest::qWait(10);
    if (process.state() != QProcess::NotRunning) return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}
