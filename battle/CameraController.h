#pragma once
// The battle's camera wrapper, on the camera's object: follows the squad's
// follow point within the level's bounds, jumps, shakes, resizes, and tells
// the game where the view is. One per play scene, on the singleton base.
//
// The references are the camera object's own components unless set:
// `mainCamera` (engine::Camera), `cameraFollow` (engine::CameraFollow),
// `cameraShake` (engine::CameraShake). `cameraBounds` is the level's: the
// level director hands it over when the level is made. A missing component
// makes the operations that need it do nothing; the readers then give 0.
#include "engine/Camera.h"
#include "engine/CameraBounds.h"
#include "engine/CameraFollow.h"
#include "engine/CameraShake.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Transform;
}

class CameraController : public SingletonBehaviour<CameraController> {
public:
    // Size growth of the smooth resize, in orthographic units a second.
    static constexpr float kSizeSpeed = 5;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::CameraFollow> cameraFollow;
    engine::Ref<engine::CameraShake> cameraShake;
    engine::Ref<engine::CameraBounds> cameraBounds;
    // Scene data that no operation reads.
    engine::LayerMask darkLayerMask = 0;
    engine::LayerMask normalLayerMask = 0;
    float widthHeightValue = 0;

    // The follow's only target becomes `target` (default target settings).
    void SetFollowPlayer(engine::Transform* target);
    // The camera stands at the target's x and y (its z kept).
    void MoveToPlayerPos(engine::Transform* target);
    // Shake preset 0.
    void ShakeCamera();
    void ChangeSizeCamera(float size);
    // Stops the camera's tweens, then grows or shrinks the view to `size` at
    // kSizeSpeed units a second, linear.
    void ChangeSizeCameraSmooth(float size);
    void SetOffsetXToCenter();
    void SetCameraFollow(bool follow);
    // Stores the level's bounds; the follow keeps the view inside them.
    void SetCameraBoundaries(engine::CameraBounds* bounds);

    float CurrentOrthoSizeCam();
    float CurrentHeightCam();
    float CurrentWidthCam();
    // x and y of this object (the camera's position).
    engine::Vec2 CurrentCamPos() const;
    float CurrentMaxPosX();
    float CurrentMinPosX();
    float CurrentMaxPosY();
    float CurrentMinPosY();
    // The stored bounds' sides, 0 without bounds.
    float TopBoundarie() const;
    float BottomBoundarie() const;
    float LeftBoundarie() const;
    float RightBoundarie() const;

private:
    engine::Camera* Cam();
    engine::CameraFollow* Follow();
    engine::CameraShake* Shake();
};
