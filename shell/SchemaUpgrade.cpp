// The schema upgrade entry point of the sign-in.
#include "shell/SchemaUpgrade.h"

void RunSchemaUpgrade()
{
}
