/*
 * Hands the component's androidPackage to StoreLinks unchanged on every press.
 */
#include "services/UpdateGames.h"

#include "services/StoreLinks.h"

void UpdateGames::OnPressMoreGameButton() { StoreLinks::OpenStorePage(androidPackage); }
