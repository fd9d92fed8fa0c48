/*
 * Holds the single LabState, created with its fields' default values.
 */
#include "Lab.h"

LabState theLab;
