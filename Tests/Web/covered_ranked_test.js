// Two tabs of the browser build on one emulated touch phone, signed in to one account on the real backend. The first
// tab starts a ranked match; the second takes the profile over by PLAY HERE. The first tab, in front again under its
// notice, is then run for longer than a whole match: its match stands still, ends nowhere and reports nothing, and the
// account's rating on the backend stays where it was. Once the first tab plays here again, its match goes on from where
// it stood, and its result is reported once: the backend counts one match and the tab stores the rating it gave. Any
// error in a page's console fails it.
//
// The pages' clock is the test's: it runs in real time, and the covered tab's time is moved on a quarter of a second a
// frame, as the longest frame that the game takes whole.
//
// Usage: node covered_ranked_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const { execFileSync } = require("node:child_process");
const path = require("node:path");
const { Failure, GamePage, withSite, report, until, showsSettings } = require("./site.js");

// At one device pixel to the point, so that the many frames of the covered stretch draw quickly.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// Places the test touches, in reference pixels from the centre, y upwards.
const SPOTS = {
    emailBox: { x: 0, y: -115 },
    passwordBox: { x: 0, y: -220 },
    emailSignIn: { x: 0, y: -335 },
    ranked: { x: 0, y: -20 },
    resign: { x: 0, y: 0 },
    playHere: { x: 0, y: -120 },
};
const EMAIL = "covered@arena.test";
const PASSWORD = "secret-pass";

const SHOWS_NOTICE = "Another copy of the game holds the profile, or may: this one saves nothing";
const PLAYS_HERE = "Playing here: the profile is read again";
const STARTED = "Game started!";
// What the game logs when a match ends, however it ends.
const ENDED = /Game Over!|Time expired!|achieved territory dominance|resigned\./;
// Longer than a match with its overtime (four minutes), in the game's time.
const COVERED_SECONDS = 250;
const LONGEST_FRAME_MS = 250;

const shots = process.env.TAVRIN_SCREENSHOTS;

class Tab extends GamePage {
    constructor(page, name) {
        super(page, name, `the ${name} tab`, PHONE.viewport, SPOTS);
        this.reports = 0;
        page.on("request", (request) => {
            if (request.url().endsWith("/api/report.php"))
                ++this.reports;
        });
    }

    async picture(name) {
        if (shots)
            await this.page.screenshot({ path: path.join(shots, `covered-ranked-${name}.png`) });
    }

    async storedProfile() {
        return JSON.parse((await this.page.evaluate(() => localStorage.getItem("tavrin-arena/profile.json"))) ?? "{}");
    }

    async signIn() {
        await this.tap("emailBox");
        await this.wait(0.3);
        await this.page.keyboard.type(EMAIL);
        await this.tap("passwordBox");
        await this.wait(0.3);
        await this.page.keyboard.type(PASSWORD);
        const answer = this.page.waitForResponse((r) => r.url().endsWith("/api/email-auth.php"), { timeout: 20000 });
        await this.tap("emailSignIn");
        const signIn = await answer;
        if (signIn.status() !== 200)
            throw new Failure(`the sign-in was refused: ${await signIn.text()}`);
        await until("the signed-in profile stored", async () => (await this.storedProfile()).rank === 1000);
    }

    // Taps PLAY HERE in this tab, in front, and waits until it plays here.
    async playHere() {
        await this.page.bringToFront();
        const from = this.lines.length;
        await this.tap("playHere");
        await this.logged(PLAYS_HERE, from);
    }

    linesSince(from) {
        return this.lines.slice(from);
    }
}

// The account's rating and count of rated matches as the backend holds them, read behind its back.
function account(folder) {
    const read = "import sqlite3, sys\n"
        + "db = sqlite3.connect(f'file:{sys.argv[1]}?mode=ro', uri=True)\n"
        + "row = db.execute('SELECT elo, games, (SELECT COUNT(*) FROM matches WHERE player = id AND new_elo IS NOT NULL)"
        + " FROM players JOIN email_logins ON email_logins.player = players.id WHERE email_key = ?',"
        + " (sys.argv[2],)).fetchone()\n"
        + "print(list(row) if row else [])\n";
    const [elo, games, settled] = JSON.parse(
        execFileSync("python3", ["-c", read, path.join(folder, "test.db"), EMAIL], { encoding: "utf8" }));
    return { elo, games, settled };
}

async function coveredRankedMatch(browser, address, folder) {
    const context = await browser.newContext(PHONE);
    await context.clock.install();
    const first = new Tab(await context.newPage(), "first");
    await first.open(address);
    await first.signIn();
    const second = new Tab(await context.newPage(), "second");
    await second.open(address);
    await second.logged(SHOWS_NOTICE);

    await first.page.bringToFront();
    const searched = first.lines.length;
    await first.tap("ranked");
    await first.logged(STARTED, searched, 120);
    await first.picture("match");
    const before = account(folder);

    // The second tab takes the profile; the first, in front again, shows the notice over its match.
    const covered = first.lines.length;
    await second.playHere();
    await first.page.bringToFront();
    await first.logged(SHOWS_NOTICE, covered);
    for (let ms = 0; ms < COVERED_SECONDS * 1000; ms += LONGEST_FRAME_MS)
        await context.clock.fastForward(LONGEST_FRAME_MS);
    await first.picture("covered");
    const whileCovered = account(folder);
    if (first.reports || JSON.stringify(whileCovered) !== JSON.stringify(before))
        throw new Failure(`while the other tab held the profile the covered tab reported ${first.reports} times, and `
                          + `the account went from ${JSON.stringify(before)} to ${JSON.stringify(whileCovered)}`);
    const ended = first.linesSince(covered).find((line) => ENDED.test(line));
    if (ended)
        throw new Failure(`the covered tab's match went on under the notice and ended: "${ended}"`);

    // Played here again, the match goes on and is lost, and its result is counted once.
    await first.playHere();
    await first.page.touchscreen.tap(PHONE.viewport.width - 24, 22);
    await until("the settings in the first tab", () => showsSettings(first.page, (point) => first.toPage(point)));
    const answer = first.page.waitForResponse((r) => r.url().endsWith("/api/report.php"), { timeout: 30000 });
    await first.tap("resign");
    const reported = await answer;
    if (reported.status() !== 200)
        throw new Failure(`the result was refused: ${reported.status()} ${await reported.text()}`);
    const after = account(folder);
    const stored = await until("the rating stored in the first tab", async () => {
        const profile = await first.storedProfile();
        return profile.rank !== before.elo && profile;
    }, 20);
    await first.picture("reported");
    if (first.reports !== 1 || after.games !== before.games + 1 || after.settled !== before.settled + 1
        || after.elo >= before.elo || stored.rank !== after.elo)
        throw new Failure(`after the match lost in the first tab it reported ${first.reports} times, the account went `
                          + `from ${JSON.stringify(before)} to ${JSON.stringify(after)} and the tab stores rating `
                          + `${stored.rank}`);

    const problems = [...first.problems, ...second.problems];
    if (problems.length)
        throw new Failure(`the pages logged errors:\n${problems.join("\n")}`);
    await context.close();
}

report(withSite(async () => [], async (browser, address, folder) => {
    await coveredRankedMatch(browser, address, folder);
    process.stdout.write("a covered tab's ranked match stood still and reported nothing, and reported once when it "
                         + "played again\n");
}));
