// A page on another site calls the API from Chromium: one that the server names with `--allowed-origin` is let in and
// reads the answer, after the browser has asked first; one on any other site is kept out by the browser.
//
// Usage: node cross_origin_test.js SERVER
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names.

"use strict";

const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");
const { Failure, findChromium, startServer, report } = require("./site.js");

// A page of its own on a free port of the loopback, which is a site other than the server's.
async function startPageSite() {
    const site = http.createServer((request, response) => {
        response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
        response.end("<!doctype html><title>elsewhere</title>");
    });
    await new Promise((resolve) => site.listen(0, "127.0.0.1", resolve));
    return { site, origin: `http://127.0.0.1:${site.address().port}` };
}

// What the page's script sees of a call to the API, as the game makes it.
async function callFrom(browser, origin, api) {
    const page = await browser.newPage();
    try {
        await page.goto(`${origin}/`);
        return await page.evaluate(async (url) => {
            try {
                const response = await fetch(url, {
                    method: "POST",
                    headers: { "Content-Type": "application/json" },
                    body: "{}",
                });
                return { status: response.status, body: await response.json() };
            } catch (error) {
                return { error: String(error) };
            }
        }, `${api}api/leaderboard.php`);
    } finally {
        await page.close();
    }
}

async function main() {
    const [program] = process.argv.slice(2);
    if (!program || !fs.existsSync(program))
        throw new Failure(`usage: node ${path.basename(process.argv[1])} SERVER, with the server built`);

    const named = await startPageSite();
    const other = await startPageSite();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-origin-"));
    const { server, address } = await startServer(program, path.join(folder, "site"), folder,
                                                  ["--allowed-origin", named.origin]);
    const browser = await chromium.launch({ executablePath: findChromium(), args: ["--disable-gpu", "--no-first-run"] });
    try {
        // JSON from another site is sent only after the browser has asked with OPTIONS, and read only where the answer
        // names the page's site.
        const allowed = await callFrom(browser, named.origin, address);
        if (allowed.status !== 200 || allowed.body.ok !== true || !Array.isArray(allowed.body.players))
            throw new Failure(`the named site could not read the answer: ${JSON.stringify(allowed)}`);

        const refused = await callFrom(browser, other.origin, address);
        if (!refused.error)
            throw new Failure(`a site that is not named read the answer: ${JSON.stringify(refused)}`);
        console.log(`named site: ${allowed.status}; other site: ${refused.error}`);
    } finally {
        await browser.close();
        server.kill("SIGTERM");
        named.site.close();
        other.site.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

report(main());
