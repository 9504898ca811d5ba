// The desktop application: oberin-dsp [--simulate]
#include "app/app_main.h"

int main(int argc, char** argv) {
    return oberin::runApplication(argc, argv);
}
