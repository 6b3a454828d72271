// The one table that maps every component name a scene or template file can use to its code.
//
// Some types here are carried by no scene or template of ours, and stay because the game
// defines them for scene data to use: Crosshair, AS_BulletHiter (the hit zones' own base),
// Hit_Normal, AS_SoundOnHit, ShellDrop, AS_ActionPreset (the presets' base, which records
// only), Die_mon, RGB_Damaged (its debug button labelled "sdsd" included), _SingleTon_Main,
// ModeSelect, WORLDSCORE, Social_GameCenter and gameceneter (the last four do nothing by
// design), DebugManager and UI_MOVE. Two more are ours and stay for what uses them:
// MeshCollider, for the physics tests' scenes, and HandedLayout, for the left-handed setting
// of the options (no hunt's HUD carries it yet).
#include "game/component_table.h"

#include "game/ads/ads.h"
#include "game/armory/armory.h"
#include "game/hunt/hunt.h"
#include "game/menu/menu.h"
#include "game/presentation/presentation.h"
#include "game/quarry/quarry.h"
#include "game/remote/remote.h"
#include "game/save/save.h"
#include "game/weapon/weapon.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

void registerComponents(platform::Registry& registry) {
    // platform/anim
    registry.add<platform::Animation>("Animation");
    registry.add<platform::Animator>("Animator");

    // platform/audio
    registry.add<platform::AudioSource>("AudioSource");
    registry.add<platform::AudioListener>("AudioListener");

    // game/save
    registry.add<DataManager>("DataManager");
    registry.add<FirstRun_Script>("FirstRun_Script");

    // game/ads
    registry.add<AdManager>("AdManager");
    registry.add<AdsManager>("AdsManager");
    registry.add<ShowVideoAd>("ShowVideoAd");

    // game/weapon
    registry.add<DataBaseScript>("DataBaseScript");
    registry.add<MouseLooking>("MouseLooking");
    registry.add<GunHanddle>("GunHanddle");
    registry.add<Gun>("Gun");
    registry.add<Crosshair>("Crosshair");
    registry.add<DesktopControls>("DesktopControls");
    registry.add<WalkControls>("WalkControls");
    registry.add<RifleKit>("RifleKit");
    // game/weapon: the bullet, its hit zones, the cinematic camera and the help overlay
    registry.add<AS_Bullet>("AS_Bullet");
    registry.add<AS_BulletHiter>("AS_BulletHiter");
    registry.add<Hit_Body>("Hit_Body");
    registry.add<Hit_Head>("Hit_Head");
    registry.add<Hit_Normal>("Hit_Normal");
    registry.add<AS_SoundOnHit>("AS_SoundOnHit");
    registry.add<ShellDrop>("ShellDrop");
    registry.add<AS_ActionCamera>("AS_ActionCamera");
    registry.add<AS_ActionPreset>("AS_ActionPreset");
    registry.add<AP_BulletFollowPreset>("AP_BulletFollowPreset");
    registry.add<AP_FastHit>("AP_FastHit");
    registry.add<AP_HitSlowPreset>("AP_HitSlowPreset");
    registry.add<AP_SlowHitPreset>("AP_SlowHitPreset");
    registry.add<HowTo>("HowTo");

    // game/quarry
    registry.add<Status>("Status");
    registry.add<Die_mon>("Die_mon");
    registry.add<hit>("hit");
    registry.add<RGB_Damaged>("RGB_Damaged");
    registry.add<RailMover>("RailMover");
    registry.add<HitSoundBank>("HitSoundBank");
    registry.add<Monmaker>("Monmaker");
    registry.add<Monster_Follow>("Monster_Follow");
    registry.add<DeadLine>("DeadLine");
    registry.add<Spawner>("Spawner");
    registry.add<Enemy>("Enemy");
    registry.add<DummyTarget>("DummyTarget");
    registry.add<Item_Maker>("Item_Maker");
    registry.add<item_bullet>("item_bullet");
    registry.add<player_script>("player_script");
    registry.add<Jump_Player>("Jump_Player");
    registry.add<lookatplayer>("lookatplayer");

    // platform/physics
    registry.add<platform::Rigidbody>("Rigidbody");
    registry.add<platform::BoxCollider>("BoxCollider");
    registry.add<platform::SphereCollider>("SphereCollider");
    registry.add<platform::CapsuleCollider>("CapsuleCollider");
    registry.add<platform::MeshCollider>("MeshCollider");
    registry.add<platform::TerrainCollider>("TerrainCollider");
    registry.add<platform::CharacterMover>("CharacterMover");
    registry.add<platform::Body2D>("Body2D");

    // game/hunt
    registry.add<Game>("Game");
    registry.add<HuntGuide>("HuntGuide");
    registry.add<HuntSounds>("HuntSounds");
    registry.add<HitFeedback>("HitFeedback");
    registry.add<HuntResults>("HuntResults");
    registry.add<ShotPlot>("ShotPlot");
    registry.add<PlayingOnly>("PlayingOnly");
    registry.add<hunting_ammo>("hunting_ammo");

    // platform/render: what the player sees
    registry.add<platform::Camera>("Camera");
    registry.add<platform::MeshRenderer>("MeshRenderer");
    registry.add<platform::TerrainRenderer>("TerrainRenderer");
    registry.add<platform::SpriteRenderer>("SpriteRenderer");
    registry.add<platform::ParticleSystem>("ParticleSystem");
    registry.add<platform::Light>("Light");
    registry.add<platform::RenderSettings>("RenderSettings");
    registry.add<platform::Spinner>("Spinner");

    // platform/ui
    registry.add<platform::UiRoot>("UiRoot");
    registry.add<platform::UiRect>("UiRect");
    registry.add<platform::HitArea>("HitArea");
    registry.add<platform::TouchOnly>("TouchOnly");
    registry.add<platform::FirstSelected>("FirstSelected");
    registry.add<platform::Modal>("Modal");
    registry.add<platform::Label>("Label");
    registry.add<platform::Sprite>("Sprite");
    registry.add<platform::UiTexture>("UiTexture");
    registry.add<platform::Slider>("Slider");
    registry.add<platform::ScrollBar>("ScrollBar");

    // game/menu
    registry.add<Button>("Button");
    registry.add<UIButtonMessageInt>("UIButtonMessageInt");
    registry.add<MessageProbe>("MessageProbe");
    registry.add<loading>("loading");
    registry.add<LoadingBar>("LoadingBar");
    registry.add<Logo_Script>("Logo_Script");
    registry.add<Main_Script>("Main_Script");
    registry.add<stage_select_script>("stage_select_script");
    registry.add<SurSelect>("SurSelect");
    registry.add<SceneTo>("SceneTo");
    registry.add<ToBackBtn>("ToBackBtn");
    registry.add<Main_DontDes>("Main_DontDes");
    registry.add<_SingleTon_Main>("_SingleTon_Main");
    registry.add<ModeSelect>("ModeSelect");
    registry.add<WORLDSCORE>("WORLDSCORE");
    registry.add<Social_GameCenter>("Social_GameCenter");
    registry.add<gameceneter>("gameceneter");
    // game/menu: music, lifecycle, fonts and the player's settings
    registry.add<bgm>("bgm");
    registry.add<BGM_SET>("BGM_SET");
    registry.add<MenuTheme>("MenuTheme");
    registry.add<BackGroundManager>("BackGroundManager");
    registry.add<FontManager>("FontManager");
    registry.add<PlayerSettings>("PlayerSettings");
    registry.add<OptionsPanel>("OptionsPanel");
    registry.add<HandedLayout>("HandedLayout");
    registry.add<SchemeText>("SchemeText");
    registry.add<ClickSound>("ClickSound");
    registry.add<BestKills>("BestKills");
    registry.add<LoadingDots>("LoadingDots");
    registry.add<loading_sur>("loading_sur");

    // game/armory
    registry.add<weapon_script>("weapon_script");
    registry.add<char_Script>("char_Script");
    registry.add<shop_script>("shop_script");
    registry.add<PurchasePrompt>("PurchasePrompt");
    registry.add<toshop>("toshop");
    registry.add<toshop_free>("toshop_free");
    registry.add<tofreegold>("tofreegold");
    registry.add<gold_label>("gold_label");
    registry.add<ArmorySounds>("ArmorySounds");

    // game/remote
    registry.add<GoSheets>("GoSheets");
    registry.add<GDriver>("GDriver");

    // game/presentation
    registry.add<DebugManager>("DebugManager");
    registry.add<Billboard>("Billboard");
    registry.add<WaterAnimSpeed>("WaterAnimSpeed");
    registry.add<Weapon_Rotate>("Weapon_Rotate");
    registry.add<TouchRotation>("TouchRotation");
    registry.add<UI_MOVE>("UI_MOVE");
    registry.add<SpriteSorter>("SpriteSorter");
    registry.add<TopDownCharacter>("TopDownCharacter");
    registry.add<ParticleSetting>("ParticleSetting");
    registry.add<LightMap>("LightMap");
    registry.add<StartMessages>("StartMessages");
    registry.add<HitFlinch>("HitFlinch");
    registry.add<TerrainGround>("TerrainGround");
}
