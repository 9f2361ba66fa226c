// The remote records of every key: read in the table's order, each checked
// on its own (negative numbers, short lists, prices of 0), a bad key never
// stopping the keys after it, and an offline start still completing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;
using Brelvo::FirebaseService::RecordToText;

// The keys in the order they are read.
const std::vector<std::string> kKeys = {
    "GameConfig",    "SpinConfig",     "UpgadeCharacterConfig", "BuyCharacterConfig", "IAPConfig",
    "PowerIngame",   "ShopItemIngame", "SettingConfig",         "SpinConfig2",        "IAPShopConfig",
    "LotteryConfig", "PersonalConfig", "FirebaseConfig",        "LocalNotificationConfig",
};

// Fixture with the helpers for single keys. Three places list the keys: kKeys in reading order,
// Texts for the records and UsableTexts for the server texts. A new key has to be added to all
// three.
class FirebaseRemoteRecordsTest : public ServicesTest {
protected:
    // The component already holds its defaults when this returns, before any frame has run; the
    // tests use that to look at the defaults ahead of the read.
    FirebaseRemote& StartRemote() {
        remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        return *remote;
    }
    void UntilRead() {
        ASSERT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); }));
    }
    // The shipped default of a key, as the asset holds it.
    nlohmann::json Default(const std::string& key) { return (*eng().assets().LoadJson("RemoteDefaults"))[key]; }
    // The default with one member changed.
    std::string Changed(const std::string& key, const nlohmann::json::json_pointer& at, nlohmann::json value) {
        // Works on a copy of the shipped default. Writing through a JSON pointer adds a member
        // that is not there, so a mistyped path does not fail at this point.
        nlohmann::json j = Default(key);
        j[at] = std::move(value);
        return j.dump();
    }
    // The record in force (first) and its default (second) of a key, as text.
    static std::pair<std::string, std::string> Texts(const FirebaseRemote& r, const std::string& key) {
        if (key == "GameConfig") return {RecordToText(r.gameConfig), RecordToText(r.gameConfigDF)};
        if (key == "SpinConfig") return {RecordToText(r.spinConfig), RecordToText(r.spinConfigDF)};
        if (key == "UpgadeCharacterConfig")
            return {RecordToText(r.upgadeCharacterConfig), RecordToText(r.upgadeCharacterConfigDF)};
        if (key == "BuyCharacterConfig") return {RecordToText(r.buyCharacterConfig), RecordToText(r.buyCharacterConfigDF)};
        if (key == "IAPConfig") return {RecordToText(r.iAPConfig), RecordToText(r.iAPConfigDF)};
        if (key == "PowerIngame") return {RecordToText(r.powerIngame), RecordToText(r.powerIngameDF)};
        if (key == "ShopItemIngame") return {RecordToText(r.shopItemIngame), RecordToText(r.shopItemIngameDF)};
        if (key == "SettingConfig") return {RecordToText(r.settingConfig), RecordToText(r.settingConfigDF)};
        if (key == "SpinConfig2") return {RecordToText(r.spinConfig2), RecordToText(r.spinConfig2DF)};
        if (key == "IAPShopConfig") return {RecordToText(r.iAPShopConfig), RecordToText(r.iAPShopConfigDF)};
        if (key == "LotteryConfig") return {RecordToText(r.lotteryConfig), RecordToText(r.lotteryConfigDF)};
        if (key == "PersonalConfig") return {RecordToText(r.personalConfig), RecordToText(r.personalConfigDF)};
        if (key == "FirebaseConfig") return {RecordToText(r.firebaseConfig), RecordToText(r.firebaseConfigDF)};
        if (key == "LocalNotificationConfig")
            return {RecordToText(r.localNotificationConfig), RecordToText(r.localNotificationConfigDF)};
        // Reports the failure and goes on. The two empty texts returned would compare equal, so
        // without the report an unknown key would look like a record at its default.
        ADD_FAILURE() << "no record for " << key;
        return {};
    }
    // A valid remote text of each key that differs from its default.
    std::map<std::string, std::string> UsableTexts() {
        using P = nlohmann::json::json_pointer;
        // Each text changes one member and stays within the limits its record is checked against.
        // A load that kept the default therefore cannot pass for one that took the server's value.
        return {
            {"GameConfig", Changed("GameConfig", P("/DiamondWin"), 9)},
            {"SpinConfig", Changed("SpinConfig", P("/TimeResetSpin"), 2)},
            {"UpgadeCharacterConfig", Changed("UpgadeCharacterConfig", P("/ListPriceDiamonUpgradeChar4/2"), 999)},
            {"BuyCharacterConfig", Changed("BuyCharacterConfig", P("/ListPriceDiamondCharacter/3"), 7)},
            {"IAPConfig", Changed("IAPConfig", P("/AmountCoinFree"), 321)},
            {"PowerIngame", Changed("PowerIngame", P("/powerValue"), 2.5)},
            {"ShopItemIngame", Changed("ShopItemIngame", P("/RocketDiamond"), 77)},
            {"SettingConfig", Changed("SettingConfig", P("/FixedJoystick"), true)},
            {"SpinConfig2", Changed("SpinConfig2", P("/TimeResetSpin"), 1)},
            {"IAPShopConfig", Changed("IAPShopConfig", P("/VipMemberGold"), 4321)},
            {"LotteryConfig", Changed("LotteryConfig", P("/MaxCountAdsRewardSkin"), 5)},
            {"PersonalConfig", Changed("PersonalConfig", P("/TimeResetPersonal"), 12)},
            {"FirebaseConfig", Changed("FirebaseConfig", P("/LogFirebaseMessagingToken"), true)},
            {"LocalNotificationConfig", Changed("LocalNotificationConfig", P("/PushNotification"), false)},
        };
    }
};

TEST_F(FirebaseRemoteRecordsTest, EveryKeyIsRegisteredAndReadInTheTablesOrder) {
    // The map hands the keys over alphabetically, BuyCharacterConfig first, while the table begins
    // with GameConfig. The reading order found below therefore cannot come from the order of
    // setting.
    for (const auto& [key, text] : UsableTexts()) Remote().SetServerValue(key, text);
    engine::LogCapture log;
    FirebaseRemote& r = StartRemote();
    UntilRead();
    const auto defaults = Remote().defaults();
    std::vector<std::string> read;
    const std::string prefix = "Tag Brelvo log  FirebaseRemote - key ";
    for (const auto& line : log.Lines()) {
        if (line.text.rfind(prefix, 0) != 0) continue;
        // Cuts the key out between the prefix and the first colon. The prefix has no colon, so
        // "key GameConfig:{...}" gives GameConfig, whatever colons the JSON text contains.
        read.push_back(line.text.substr(prefix.size(), line.text.find(':') - prefix.size()));
    }
    EXPECT_EQ(read, kKeys);
    for (const std::string& key : kKeys) {
        SCOPED_TRACE(key);
        const auto [inForce, byDefault] = Texts(r, key);
        ASSERT_EQ(defaults.count(key), 1u);
        // Compared as text, since both sides are written by the same function. The two checks
        // below compare parsed JSON, where spacing and member order do not matter.
        EXPECT_EQ(defaults.at(key), byDefault);           // every field present
        EXPECT_EQ(nlohmann::json::parse(byDefault), Default(key));  // the shipped asset
        EXPECT_EQ(nlohmann::json::parse(inForce), nlohmann::json::parse(UsableTexts().at(key)));
    }
}

// A remote text replaces the record as a whole and is not merged with the default: from
// {"useAdverty":true} the fields not named become false or 0, even where the default is true.
// GameConfig accepts this because amounts of 0 are allowed there.
TEST_F(FirebaseRemoteRecordsTest, APartialTextZeroesTheFieldsItLeavesOut) {
    Remote().SetServerValue("GameConfig", R"({"useAdverty":true})");
    FirebaseRemote& r = StartRemote();
    ASSERT_TRUE(r.gameConfigDF.FreeFirstSkin);  // so a zero below is not the default
    ASSERT_GT(r.gameConfigDF.ValueXCoinShopFollowUpgrade, 0);
    UntilRead();
    EXPECT_TRUE(r.gameConfig.useAdverty);
    // Going through the record's own text reaches its fields without naming them, so a field added
    // to that text later is covered too.
    nlohmann::json rest = nlohmann::json::parse(RecordToText(r.gameConfig));
    rest.erase("useAdverty");
    for (const auto& [name, value] : rest.items()) {
        SCOPED_TRACE(name);
        // JSON false and JSON 0 are not equal to each other, so both are tried; a list or a text
        // would fail.
        EXPECT_TRUE(value == false || value == 0) << value;
    }
    EXPECT_TRUE(r.gameConfigDF.FreeFirstSkin);  // the default stays untouched
}

TEST_F(FirebaseRemoteRecordsTest, ABadKeyKeepsItsRecordAndTheOtherKeysStillLoad) {
    // The bad key is the first, sixth, tenth and thirteenth of the fourteen, so each round has
    // keys after it that must still load.
    const std::vector<std::string> badKeys = {"GameConfig", "PowerIngame", "IAPShopConfig", "FirebaseConfig"};
    for (const std::string& bad : badKeys) {
        SCOPED_TRACE(bad);
        Restart();
        for (const auto& [key, text] : UsableTexts()) Remote().SetServerValue(key, key == bad ? "{not json" : text);
        engine::LogCapture log;
        FirebaseRemote& r = StartRemote();
        UntilRead();
        for (const std::string& key : kKeys) {
            SCOPED_TRACE(key);
            const auto [inForce, byDefault] = Texts(r, key);
            if (key == bad) EXPECT_EQ(inForce, byDefault);
            else EXPECT_EQ(nlohmann::json::parse(inForce), nlohmann::json::parse(UsableTexts().at(key)));
        }
        // Text that does not parse is no error and no warning.
        for (const auto& line : log.Lines())
            EXPECT_TRUE(line.level != LogLevel::Warning && line.level != LogLevel::Error) << line.text;
    }
}

TEST_F(FirebaseRemoteRecordsTest, OfflineTheDefaultsAreReadBackAndTheFlagIsStillSet) {
    // The server texts are set although they cannot be reached, so a record that used one would
    // differ from its default below.
    for (const auto& [key, text] : UsableTexts()) Remote().SetServerValue(key, text);
    eng().device().SetReachability(engine::Reachability::NotReachable);
    FirebaseRemote& r = StartRemote();
    UntilRead();
    // Completed means that the fetch has ended, not that it brought values.
    EXPECT_TRUE(r.IsFirebaseFetchCompleted());
    EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
    // The fourteen defaults go over in one registration.
    EXPECT_EQ(Remote().defaultsRegistrations(), 1);
    for (const std::string& key : kKeys) {
        SCOPED_TRACE(key);
        const auto [inForce, byDefault] = Texts(r, key);
        EXPECT_EQ(inForce, byDefault);
    }
}

// One unusable value refuses the whole text, and the record stays at its default with one warning.
// Limits depend on the field: amounts may be 0, while coin box prices and the hours of a timer may
// not. No row with a negative number is accepted.
TEST_F(FirebaseRemoteRecordsTest, EachRecordRefusesNegativeNumbersShortListsAndFreePrices) {
    using P = nlohmann::json::json_pointer;
    struct Case {
        const char* name;
        std::string key;
        std::string text;
        bool replaced;
    };
    nlohmann::json shortSpin = Default("SpinConfig");
    // Removes the first entry and leaves the others as they were, so the length alone can be the
    // reason for the refusal. The upgrade prices below are shortened in the same way.
    shortSpin["ListPercentageSpin"].erase(0);
    nlohmann::json shortUpgrade = Default("UpgadeCharacterConfig");
    shortUpgrade["ListPriceDiamonUpgradeChar10"].erase(0);
    nlohmann::json noBoxPrices = Default("IAPConfig");
    // A member left out is read as 0, and a price of 0 is refused, so this ends like the row that
    // sends 0 outright.
    noBoxPrices.erase("priceBigBoxOfGold");
    // On the classic wheel kind 3 is accepted and kind 4 refused, which marks the upper end of the
    // kinds it can credit.
    const std::vector<Case> cases = {
        {"game: a negative amount", "GameConfig", Changed("GameConfig", P("/CoinGetInReward"), -1), false},
        {"game: amounts of 0 are fine", "GameConfig", Changed("GameConfig", P("/DiamondWin"), 0), true},
        {"classic wheel: a short list", "SpinConfig", shortSpin.dump(), false},
        {"classic wheel: a negative chance", "SpinConfig", Changed("SpinConfig", P("/ListPercentageSpin/2"), -5.0),
         false},
        {"classic wheel: a kind it cannot credit", "SpinConfig", Changed("SpinConfig", P("/ListTypeSpin/1"), 4), false},
        {"classic wheel: every kind it knows", "SpinConfig", Changed("SpinConfig", P("/ListTypeSpin/1"), 3), true},
        {"upgrades: a short list", "UpgadeCharacterConfig", shortUpgrade.dump(), false},
        {"upgrades: a negative price", "UpgadeCharacterConfig",
         Changed("UpgadeCharacterConfig", P("/ListPriceDiamonUpgradeChar1/0"), -10), false},
        {"offers: a coin box for 0 diamonds", "IAPConfig", Changed("IAPConfig", P("/priceBoxOfGold"), 0), false},
        {"offers: a price left out", "IAPConfig", noBoxPrices.dump(), false},
        {"offers: a negative amount", "IAPConfig", Changed("IAPConfig", P("/AmountEpicBoxOfDiamond"), -3000), false},
        {"offers: a timer of 0 hours", "IAPConfig", Changed("IAPConfig", P("/TimeResetEvent"), 0), false},
        {"offers: a free amount of 0 is fine", "IAPConfig", Changed("IAPConfig", P("/AmountCoinFree"), 0), true},
        {"store: a coin box for 0 diamonds", "IAPShopConfig", Changed("IAPShopConfig", P("/PriceLargeBoxOfGoldPack"), 0),
         false},
        {"store: a negative amount", "IAPShopConfig", Changed("IAPShopConfig", P("/HandfulOfDiamond"), -50), false},
        {"store: a larger pack", "IAPShopConfig", Changed("IAPShopConfig", P("/EpicOfDiamond"), 5000), true},
        {"token log: on", "FirebaseConfig", R"({"LogFirebaseMessagingToken":true})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Remote().SetServerValue(c.key, c.text);
        engine::LogCapture log;
        FirebaseRemote& r = StartRemote();
        UntilRead();
        const auto [inForce, byDefault] = Texts(r, c.key);
        if (c.replaced) EXPECT_EQ(nlohmann::json::parse(inForce), nlohmann::json::parse(c.text));
        else EXPECT_EQ(inForce, byDefault);
        // The colon after the key matters: without it SpinConfig would also match lines about
        // SpinConfig2. An accepted text must leave no warning.
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "FirebaseRemote - key " + c.key + ":"), c.replaced ? 0 : 1);
    }
}

}  // namespace servicestest
