/*
 * Closes the panel through the popup animation and ends by deactivating its object.
 */
#include "meta/SubInfoPopup.h"

#include "engine/GameObject.h"

void SubInfoPopup::Close() { CloseAnimator(); }

void SubInfoPopup::Pop() { gameObject().SetActive(false); }
