/*
 * Hands the command line to GameMain and returns its exit code.
 */
#include "game/GameApp.h"

int main(int argc, char** argv) { return halvik::GameMain(argc, argv); }
