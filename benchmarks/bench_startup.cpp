// Cold start to the first shown library window of `wenlo --sample`, against a
// bare Qt Widgets window built by the same build. Each iteration starts the
// program in a fresh home and waits for it to quit once it has shown.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void runProgram(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        state.ResumeTiming();
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not start and quit");
            break;
        }
    }
}

void BM_BareWidgetsWindow(benchmark::State &state)
{
    runProgram(state, QStringLiteral(BARE_WINDOW_PROGRAM), {});
}

void BM_WenloSampleLibrary(benchmark::State &state)
{
    runProgram(state, QStringLiteral(WENLO_PROGRAM), {QStringLiteral("--sample"), QStringLiteral("--quit-when-shown")});
}

} // namespace

BENCHMARK(BM_BareWidgetsWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WenloSampleLibrary)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
