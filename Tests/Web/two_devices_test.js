// Two phones signed in to one account, each a browser context with storage of its own, served by the real backend.
// Matches are lost in turn, A, A, B, A, B, B, with both pages open; the second phone's page is opened again after the
// first has saved. Each phone starts its match from the other's progress, and takes it when its page comes back to the
// front, so that its home screen shows what the other's showed: every match is in the account, and each phone's stored
// profile is the cloud's. Last, both phones start a match from one copy and finish it: the second to finish says
// "PLAYED ON ANOTHER DEVICE" and shows the other phone's progress. Any error in a page's console fails it.
//
// Usage: node two_devices_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const { execFileSync } = require("node:child_process");
const path = require("node:path");
const { Failure, GamePage, withSite, report, measurePicture, rowsOf, near } = require("./site.js");

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                timezoneId: "UTC" };
const GAME_DAY = new Date("2027-03-10T12:00:00Z");
// Places the test touches, in reference pixels from the centre, y upwards.
const SPOTS = {
    emailBox: { x: 0, y: -115 },
    passwordBox: { x: 0, y: -220 },
    emailSignIn: { x: 0, y: -335 },
    practice: { x: 0, y: -183 },
    resign: { x: 0, y: 0 },
    home: { x: 178, y: -224 },
    noticeOk: { x: 0, y: -220 },
};
// The notice's gold title, as a box in reference pixels from the centre.
const NOTICE_TITLE = { x: 0, y: 240, width: 820, height: 80 };
const GOLD = [249, 198, 56];
// Where the home screen shows the coins and the record, as boxes in reference pixels from the centre.
const SHOWN_PROGRESS = [{ x: 310, y: 978, width: 290, height: 80 }, { x: 0, y: -820, width: 600, height: 50 }];
const EMAIL = "roamer@arena.test";
const PASSWORD = "secret-pass";

const shots = process.env.TAVRIN_SCREENSHOTS;

class Phone extends GamePage {
    constructor(page, name) {
        super(page, name, `phone ${name}`, PHONE.viewport, SPOTS);
    }

    // A box given in reference pixels from the centre, y upwards, in the page's pixels.
    inPage({ x, y, width, height }) {
        return { x: this.viewport.width / 2 + (x - width / 2) * this.scale,
                 y: this.viewport.height / 2 - (y + height / 2) * this.scale,
                 width: width * this.scale, height: height * this.scale };
    }

    async picture(name) {
        if (shots)
            await this.page.screenshot({ path: path.join(shots, `two-devices-${name}.png`) });
    }

    async storedText(name) {
        return this.page.evaluate((key) => localStorage.getItem(key), `tavrin-arena/${name}`);
    }

    async profile() {
        const text = await this.storedText("profile.json");
        if (!text)
            throw new Failure(`phone ${this.name} stores no profile`);
        return JSON.parse(text);
    }

    async preference(key) {
        const { entries } = JSON.parse((await this.storedText("preferences.json")) ?? '{"entries": []}');
        return entries.find((entry) => entry.key === key)?.value ?? "";
    }

    // Waits for the answer to a request that `action` makes.
    async answerTo(endpoint, action) {
        const response = this.page.waitForResponse((r) => r.url().endsWith(`/api/${endpoint}`), { timeout: 20000 });
        await action;
        const answer = await response;
        return { status: answer.status(), body: await answer.json() };
    }

    async signIn() {
        await this.tap("emailBox");
        await this.wait(0.3);
        await this.page.keyboard.type(EMAIL);
        await this.tap("passwordBox");
        await this.wait(0.3);
        await this.page.keyboard.type(PASSWORD);
        const signIn = await this.answerTo("email-auth.php", this.tap("emailSignIn"));
        if (signIn.status !== 200 || !signIn.body.ok)
            throw new Failure(`phone ${this.name}'s sign-in was refused: ${JSON.stringify(signIn.body)}`);
        await this.settled();
    }

    // Waits until the phone has nothing on its way to the cloud.
    async settled(timeoutSeconds = 30) {
        const deadline = Date.now() + timeoutSeconds * 1000;
        while (await this.preference("tv_unsent") !== "") {
            if (Date.now() > deadline)
                throw new Failure(`phone ${this.name} still had a copy unsent after ${timeoutSeconds} s`);
            await this.wait(0.2);
        }
    }

    // Does `action`, and waits a while for the answer to the question whether the phone is in step that it asks.
    async checkedAfter(action) {
        const check = this.page.waitForResponse((r) => r.url().endsWith("/api/cloud.php"), { timeout: 10000 })
            .catch(() => null);
        await action;
        return (await check) !== null;
    }

    // From the home screen into a practice match, which starts once the phone has asked whether it is in step.
    async startAMatch() {
        const from = this.lines.length;
        await this.checkedAfter(this.tap("practice"));
        await this.logged("Game started!", from, 120);
    }

    async resign() {
        await this.page.touchscreen.tap(PHONE.viewport.width - 24, 22);
        await this.wait(0.5);
        await this.tap("resign");
        await this.wait(1);
    }

    async goHome() {
        await this.tap("home");
        await this.wait(1);
    }

    // The page as a player comes back to it from another app: hidden, then shown again.
    async comeBackToTheFront() {
        const asked = await this.checkedAfter(this.page.evaluate(() => {
            for (const state of ["hidden", "visible"]) {
                Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
                document.dispatchEvent(new Event("visibilitychange"));
            }
        }));
        await this.wait(1);
        return asked;
    }

    // What the home screen shows of the progress, once it shows some and the same for half a second.
    async shownProgress(timeoutSeconds = 30) {
        const deadline = Date.now() + timeoutSeconds * 1000;
        for (let earlier = null; ;) {
            const now = await this.progressOnScreen();
            if (now && now === earlier)
                return now;
            if (Date.now() > deadline) {
                await this.picture(`${this.name}-without-steady-progress`);
                throw new Failure(`phone ${this.name}'s home screen showed no steady progress in ${timeoutSeconds} s`);
            }
            earlier = now;
            await this.wait(0.5);
        }
    }

    // The coins and the record of wins and losses on the home screen; null while a box is empty.
    async progressOnScreen() {
        const pictures = [];
        for (const { x, y, width, height } of SHOWN_PROGRESS) {
            const png = await this.page.screenshot({ clip: this.inPage({ x, y, width, height }) });
            // The letters alone, as the places of their light pixels: the backdrop behind them moves.
            pictures.push(await measurePicture(this.page, png, (pixels) => {
                const letters = [];
                for (let at = 0; at < pixels.length; at += 4) {
                    if (Math.min(pixels[at], pixels[at + 1], pixels[at + 2]) > 140)
                        letters.push(at / 4);
                }
                return letters.join(" ");
            }));
            if (!pictures.at(-1))
                return null;
        }
        return pictures.join(",");
    }

    async showsNotice() {
        const title = await this.page.screenshot({ clip: this.inPage(NOTICE_TITLE) });
        return (await rowsOf(this.page, title, near(GOLD, 30), 20)) !== null;
    }
}

// The account's copy as the backend holds it, read behind its back: asking the backend for it would take a session,
// and an account keeps only a few.
function cloudCopy(folder) {
    const read = "import sqlite3, sys\n"
        + "db = sqlite3.connect(f'file:{sys.argv[1]}?mode=ro', uri=True)\n"
        + "row = db.execute('SELECT profile FROM profiles JOIN email_logins USING (player) WHERE email_key = ?',"
        + " (sys.argv[2],)).fetchone()\n"
        + "print(row[0] if row else '{}')\n";
    return JSON.parse(execFileSync("python3", ["-c", read, path.join(folder, "test.db"), EMAIL], { encoding: "utf8" }));
}

function progressOf(profile) {
    return { losses: profile.losses ?? 0, gamesPlayed: profile.gamesPlayed ?? 0, coins: profile.coins ?? 0 };
}

async function expectHoldsTheCloudsCopy(folder, phone, played) {
    const [mine, cloud] = [progressOf(await phone.profile()), progressOf(cloudCopy(folder))];
    if (cloud.losses !== played || JSON.stringify(mine) !== JSON.stringify(cloud))
        throw new Failure(`after ${played} matches phone ${phone.name} holds ${JSON.stringify(mine)} and the cloud `
                          + `${JSON.stringify(cloud)}`);
}

async function newPhone(browser, address, name) {
    const context = await browser.newContext(PHONE);
    await context.clock.setFixedTime(GAME_DAY);
    const phone = new Phone(await context.newPage(), name);
    await phone.open(address);
    await phone.signIn();
    return phone;
}

// The browser reports each refused save in the console; what became of the match is checked on its own.
function isError(line) {
    return !/status of 409 \(Conflict\)/.test(line);
}

async function twoDevices(browser, address, folder) {
    const phones = { A: await newPhone(browser, address, "A"), B: await newPhone(browser, address, "B") };
    const problems = [];
    let played = 0;
    let last = phones.A;
    let shown = null;
    for (const name of ["A", "A", "B", "A", "B", "B"]) {
        const phone = phones[name];
        if (played === 4) {
            // Phone B's page is opened again after phone A saved.
            problems.push(...phone.problems);
            const reopened = new Phone(phone.page, name);
            await reopened.open(address);
            phones[name] = reopened;
        } else if (phone !== last) {
            // The other phone comes back to the front: its home screen shows the progress that the last one made.
            const asked = await phone.comeBackToTheFront();
            await expectHoldsTheCloudsCopy(folder, phone, played);
            if (!asked)
                throw new Failure(`phone ${name} did not ask the backend when it came back to the front`);
            if (await phone.shownProgress() !== shown)
                throw new Failure(`phone ${name}'s home screen does not show what phone ${last.name}'s showed`);
        }
        await phones[name].picture(`${played}-${name}-before-its-match`);
        await phones[name].startAMatch();
        await phones[name].resign();
        await phones[name].goHome();
        await phones[name].settled();
        ++played;
        await expectHoldsTheCloudsCopy(folder, phones[name], played);
        last = phones[name];
        shown = await last.shownProgress();
    }

    // Both phones start a match from one copy; the one that finishes second gives its match up and says so.
    const { A, B } = phones;
    await A.comeBackToTheFront();
    await A.startAMatch();
    await B.startAMatch();
    await A.resign();
    await A.settled();
    await B.resign();
    await B.settled();
    await B.wait(1);
    await B.picture("played-on-another-device");
    if (!await B.showsNotice())
        throw new Failure("phone B did not say that its match gave way to another device's");
    if (await A.showsNotice())
        throw new Failure("phone A, whose match was kept, said that it was not");
    await expectHoldsTheCloudsCopy(folder, B, played + 1);
    await B.tap("noticeOk");
    await B.wait(0.5);
    if (await B.showsNotice())
        throw new Failure("the notice stayed after OK");

    problems.push(...A.problems, ...B.problems);
    if (problems.filter(isError).length)
        throw new Failure(`the pages logged errors:\n${problems.filter(isError).join("\n")}`);
}

report(withSite(async () => [], async (browser, address, folder) => {
    await twoDevices(browser, address, folder);
    process.stdout.write("two phones on one account took turns and kept every match, and the one whose match gave "
                         + "way said so\n");
}));
