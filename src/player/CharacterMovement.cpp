#include "player/CharacterMovement.h"
