// The browser build on an emulated phone whose local storage refuses every write of the game, as a browser does when
// the site's share is used up. The guest's first coins are shown with the notice that progress is not saved, leaving
// the page asks first, and once the storage takes writes again the newest profile is stored without another change;
// leaving then asks nothing. A tab whose progress waits when another tab asks for the stored files writes it before
// it lets go, once the storage takes it.
//
// Usage: node full_storage_test.js SERVER SITE
// When TAVRIN_SCREENSHOTS names a folder, a picture of each step is saved there.

"use strict";

const path = require("node:path");
const { Failure, withSite, report, until } = require("./site.js");

const PHONE = { width: 390, height: 844 };
const CANVAS_SCALE = Math.sqrt((390 / 1080) * (844 / 1920));
const GUEST_BUTTON_Y = -490;
const PLAY_HERE_Y = -120;
const TOLD = "The player is told that progress is not saved";
const SHOWS_NOTICE = "Another copy of the game holds the profile, or may: this one saves nothing";
const PLAYS_HERE = "Playing here: the profile is read again";
const PROFILE = "tavrin-arena/profile.json";

const shots = process.env.TAVRIN_SCREENSHOTS;

// Runs in the page before the game: the storage is full until the test says otherwise, or, once `roomWhenAsked` is
// set, until another tab asks for the stored files. Heard before the game's own listener, which then lets go.
function fillStorage() {
    const setItem = Storage.prototype.setItem;
    window.storageIsFull = true;
    addEventListener("storage", (event) => {
        if (window.roomWhenAsked && event.key === "tavrin-arena:wanted") window.storageIsFull = false;
    });
    Storage.prototype.setItem = function (key, value) {
        if (window.storageIsFull && String(key).startsWith("tavrin-arena/"))
            throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return setItem.call(this, key, value);
    };
}

// True when the page asked before it was left, which the dialog's dismissal then stops; false once it closed without.
async function asksBeforeLeaving(page) {
    const answer = new Promise((resolve) => {
        page.once("dialog", (dialog) => {
            dialog.dismiss();
            resolve(dialog.type() === "beforeunload");
        });
        page.once("close", () => resolve(false));
    });
    await page.close({ runBeforeUnload: true });
    return (await answer) && !page.isClosed();
}

async function playOnAFullStorage(browser, address) {
    const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    await page.addInitScript(fillStorage);
    const picture = (step) => shots && page.screenshot({ path: path.join(shots, `full-storage-${step}.png`) });
    const stored = () => page.evaluate((name) => localStorage.getItem(name), PROFILE);

    await page.goto(address);
    await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 90000 });
    // Tapped until the login screen takes it: the guest's first coins cannot be saved, which the game says at once.
    await until("the player told that progress is not saved", async () => {
        await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2 - GUEST_BUTTON_Y * CANVAS_SCALE);
        await page.waitForTimeout(500);
        return lines.some((line) => line.includes(TOLD));
    }).catch((failure) => {
        throw new Failure(`${failure.message}, after:\n${lines.join("\n")}`);
    });
    await picture("home");
    if ((await stored()) !== null)
        throw new Failure("a profile was stored on a full storage");
    if (!(await asksBeforeLeaving(page)))
        throw new Failure("leaving the page with progress unsaved asked nothing");

    await page.evaluate(() => (window.storageIsFull = false));
    // Written at the next try, a second later, without another change.
    const profile = await until("the profile stored once there was room", async () =>
        JSON.parse((await stored()) ?? "null"), 30).catch(async (failure) => {
        throw new Failure(`${failure.message}: ${await stored()}`);
    });
    await picture("saved");
    if (profile?.coins !== 300)
        throw new Failure(`once there was room the stored profile was ${JSON.stringify(profile)}, not the 300 coins shown`);
    if (await asksBeforeLeaving(page))
        throw new Failure("leaving the page asked although everything was saved");
    await context.close();
}

// A tab whose progress waits is asked for the stored files by another: it writes what waits before it lets go, if it
// can, and the other tab reads that.
async function letGoWithProgressWaiting(browser, address) {
    const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await context.addInitScript(fillStorage);
    const open = async (name) => {
        const page = await context.newPage();
        const lines = [];
        page.on("console", (message) => lines.push(message.text()));
        await page.goto(address);
        await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 90000 });
        return { page, lines, name };
    };
    const logged = (tab, text) =>
        until(`the log line ${JSON.stringify(text)} of the ${tab.name} tab`, () =>
            tab.lines.some((line) => line.includes(text))).catch((failure) => {
            throw new Failure(`${failure.message}, after:\n${tab.lines.slice(-12).join("\n")}`);
        });
    const tap = (tab, y) => tab.page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2 - y * CANVAS_SCALE);

    const holder = await open("holding");
    // Tapped until the login screen takes it: the guest's first coins cannot be saved, which the game says at once.
    await until("playing as a guest", async () => {
        await tap(holder, GUEST_BUTTON_Y);
        await holder.page.waitForTimeout(500);
        return holder.lines.some((line) => line.includes(TOLD));
    });
    await holder.page.evaluate(() => (window.roomWhenAsked = true));

    const asker = await open("asking");
    await asker.page.evaluate(() => (window.storageIsFull = false));
    await logged(asker, SHOWS_NOTICE);
    await tap(asker, PLAY_HERE_Y);
    await logged(asker, PLAYS_HERE);
    // A tab in the background draws no frames.
    await holder.page.bringToFront();
    await logged(holder, SHOWS_NOTICE);
    if (shots) await holder.page.screenshot({ path: path.join(shots, "full-storage-let-go.png") });
    const profile = JSON.parse((await asker.page.evaluate((name) => localStorage.getItem(name), PROFILE)) ?? "null");
    if (profile?.coins !== 300)
        throw new Failure(`the tab let go with ${profile?.coins} coins stored, not the 300 that it showed:\n` +
                          holder.lines.slice(-12).join("\n"));
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    await playOnAFullStorage(browser, address);
    await letGoWithProgressWaiting(browser, address);
    process.stdout.write("a full storage was shown, asked about before leaving, and written once it had room\n");
}));
