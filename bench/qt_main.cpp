// The benchmarks' main where a window is measured: the offscreen Qt application comes first.
#include <cstdlib>

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
