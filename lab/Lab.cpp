/*
 * Defines the one lab state, starting from its members' default values.
 */
#include "lab/Lab.h"

LabState theLab;
