// The desktop application: oberin-dsp [--simulate]
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include "app/app_main.h"

int main(int argc, char** argv) {
    return oberin::runApplication(argc, argv);
}
