// The desktop application: oberin-dsp [--simulate ...] (see launch_options.h)
#include "app/app_main.h"

int main(int argc, char** argv) {
    return oberin::runApplication(argc, argv);
}
