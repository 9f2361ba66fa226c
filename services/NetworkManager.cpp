/*
 * Shows the offline panel; a retry hides it before running the registered check, so a panel the
 * check reopens stays visible.
 */
#include "services/NetworkManager.h"

void NetworkManager::ShowPanel() {
    if (panel) panel->SetActive(true);
}

void NetworkManager::RetryButtonClick() {
    if (panel) panel->SetActive(false);
    // Copied: the check may register again.
    const RetryCheck retry = retryCheck.get();
    if (retry.owner && retry.check) retry.check();
}

void NetworkManager::SetRetryCheck(const engine::Component* owner, std::function<void()> check) {
    retryCheck = RetryCheck{owner, std::move(check)};
}
