/*
 * Wraps the camera object's view, follow and shake components behind calls that tolerate a missing
 * one. The three private getters find a component on first use and keep it, and the other methods
 * go through them. The view's edges are computed on request from the current position, size and
 * aspect, so they stay right during a move or a resize. The level's bounds are shared with the
 * follow and with the projectiles.
 */
#include "battle/CameraController.h"

#include "combat/ProjectileBounds.h"
#include "engine/CameraTweens.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

engine::Camera* CameraController::Cam() {
    // A reference set beforehand wins; the lookup runs only while it is empty, so a component
    // added later is still found.
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    return mainCamera.get();
}

engine::CameraFollow* CameraController::Follow() {
    if (!cameraFollow) cameraFollow = GetComponent<engine::CameraFollow>();
    return cameraFollow.get();
}

engine::CameraShake* CameraController::Shake() {
    if (!cameraShake) cameraShake = GetComponent<engine::CameraShake>();
    return cameraShake.get();
}

void CameraController::SetFollowPlayer(engine::Transform* target) {
    engine::CameraFollow* follow = Follow();
    if (!follow) return;
    // The old targets go first even when the new one is null, so passing null leaves the camera
    // with nothing to follow.
    follow->RemoveAllTargets();
    if (target) follow->AddTarget(target->gameObject());
}

void CameraController::MoveToPlayerPos(engine::Transform* target) {
    if (!target) return;
    const engine::Vec3 at = target->position();
    const engine::Vec3 here = transform().position();
    transform().SetPosition({at.x, at.y, here.z});
}

void CameraController::ShakeCamera() {
    if (engine::CameraShake* shake = Shake()) shake->Shake(0);
}

void CameraController::ChangeSizeCamera(float size) {
    if (engine::Camera* cam = Cam()) cam->SetOrthographicSize(size);
}

void CameraController::ChangeSizeCameraSmooth(float size) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    // A resize still running would keep writing the size and fight the new one.
    engine::Tweens().Kill(*cam);
    // Being speed-based, the third argument is a rate and not a duration: going from size 5 to 10
    // at 5 units a second takes one second.
    engine::DoOrthoSize(*cam, size, kSizeSpeed)->SetSpeedBased()->SetEase(engine::Ease::Linear);
}

void CameraController::SetOffsetXToCenter() {
    if (engine::CameraFollow* follow = Follow()) follow->offset = {0, 0};
}

void CameraController::SetCameraFollow(bool follow) {
    if (engine::CameraFollow* f = Follow()) {
        f->followHorizontal = follow;
        f->followVertical = follow;
    }
}

void CameraController::SetCameraBoundaries(engine::CameraBounds* bounds) {
    cameraBounds = bounds;
    if (engine::CameraFollow* follow = Follow()) follow->SetBounds(bounds);
    // Shots that leave the level's bounds go back to their pools.
    ProjectileBounds::Lend(bounds);
}

float CameraController::CurrentOrthoSizeCam() {
    engine::Camera* cam = Cam();
    return cam ? cam->orthographicSize() : 0;
}

// Orthographic size is half the view's height, so a size of 5 shows 10 units.
float CameraController::CurrentHeightCam() { return CurrentOrthoSizeCam() * 2; }

float CameraController::CurrentWidthCam() {
    engine::Camera* cam = Cam();
    // Aspect is width over height: a height of 10 at an aspect of 1.5 gives a width of 15.
    return cam ? CurrentHeightCam() * cam->aspect() : 0;
}

engine::Vec2 CameraController::CurrentCamPos() const { return transform().position().xy(); }
float CameraController::CurrentMaxPosX() { return CurrentCamPos().x + CurrentWidthCam() / 2; }
float CameraController::CurrentMinPosX() { return CurrentCamPos().x - CurrentWidthCam() / 2; }
float CameraController::CurrentMaxPosY() { return CurrentCamPos().y + CurrentHeightCam() / 2; }
float CameraController::CurrentMinPosY() { return CurrentCamPos().y - CurrentHeightCam() / 2; }

float CameraController::TopBoundarie() const { return cameraBounds ? cameraBounds->top : 0; }
float CameraController::BottomBoundarie() const { return cameraBounds ? cameraBounds->bottom : 0; }
float CameraController::LeftBoundarie() const { return cameraBounds ? cameraBounds->left : 0; }
float CameraController::RightBoundarie() const { return cameraBounds ? cameraBounds->right : 0; }
