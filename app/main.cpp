/*
 * Runs the application as a temporary, which is destroyed before main returns 0.
 */
#include "app/SDLApplication.h"

int main(int argc, char** argv) {
    SDLApplication(argc, argv, "Bloopland", 800, 600, false).run();
    return 0;
}
