// The three engines the page is tested in, behind one small page interface
// that the tests use whatever the engine:
//   chromium  Debian's Chromium through playwright-core (DevTools protocol)
//   firefox   Firefox ESR through puppeteer-core over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (classic
//             WebDriver, selenium-webdriver), under Xvfb
// A browser's locale is the process's (LANG, LC_ALL): Firefox and WebKit
// take navigator.languages and Intl's default from it, so each locale has
// a browser of its own; Chromium takes it per context.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export const EngineNames = ['chromium', 'firefox', 'webkit'];

export function engineName() {
  const name = process.env.GRIFOGRAF_ENGINE ?? 'chromium';
  if (!EngineNames.includes(name)) throw new Error(`no engine ${name}: one of ${EngineNames.join(', ')}`);
  return name;
}

export const Programs = {
  chromium: process.env.GRIFOGRAF_CHROMIUM ?? '/usr/bin/chromium',
  firefox: process.env.GRIFOGRAF_FIREFOX ?? '/usr/bin/firefox-esr',
  webkitDriver: process.env.GRIFOGRAF_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver',
  miniBrowser: process.env.GRIFOGRAF_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// No sandbox only where Chromium refuses one: as root. Nothing reaches out
// to the network on its own.
export function chromiumArguments() {
  const args = [
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-default-apps',
    '--disable-domain-reliability',
    '--disable-sync',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
    '--no-first-run',
    '--no-default-browser-check',
    '--metrics-recording-only',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// Firefox's own calls home, updates and first-run pages, all off.
const FirefoxPreferences = {
  'app.update.disabledForTesting': true,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'extensions.update.enabled': false,
  'browser.download.useDownloadDir': true,
  'intl.regional_prefs.use_os_locales': true,
};

// The POSIX locale of a browser tag ('ru-RU' → ru_RU.UTF-8), and the folder
// of locales built for the tests (LOCPATH), where glibc has none of its own:
// WebKit's GTK falls back to C without one.
const posixLocale = (locale) => `${locale.replace('-', '_')}.UTF-8`;
function localeEnvironment(locale) {
  const name = posixLocale(locale);
  const env = { ...process.env, LANG: name, LC_ALL: name, LANGUAGE: locale.replace('-', '_') };
  if (process.env.GRIFOGRAF_LOCPATH) env.LOCPATH = process.env.GRIFOGRAF_LOCPATH;
  return env;
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

const delay = (ms) => new Promise((done) => setTimeout(done, ms));

// What every engine's page offers, written once over `evaluate` and a
// native click; each engine adds navigation, keys, screenshots and files.
class EnginePage {
  constructor(engine) {
    this.engine = engine;
    this.errors = [];
  }

  async waitForSelector(selector, { timeout = 30000 } = {}) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate((s) => document.querySelector(s) !== null, selector))) {
      if (Date.now() > end) throw new Error(`${this.engine}: no ${selector} after ${timeout} ms`);
      await delay(20);
    }
  }

  // A text typed over the field's text, as a user's paste: one input event.
  async fill(selector, value) {
    await this.evaluate(([s, v]) => {
      const field = document.querySelector(s);
      field.focus();
      field.value = v;
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste', data: v }));
      field.dispatchEvent(new Event('change', { bubbles: true }));
    }, [selector, value]);
  }

  async selectOption(selector, value) {
    await this.evaluate(([s, v]) => {
      const list = document.querySelector(s);
      if (![...list.options].some((o) => o.value === v)) throw new Error(`${s} offers no ${v}`);
      list.focus();
      list.value = v;
      list.dispatchEvent(new Event('input', { bubbles: true }));
      list.dispatchEvent(new Event('change', { bubbles: true }));
    }, [selector, value]);
  }

  async focus(selector) {
    await this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  async textContent(selector) {
    return this.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
  }

  async inputValue(selector) {
    return this.evaluate((s) => document.querySelector(s).value, selector);
  }

  async getAttribute(selector, name) {
    return this.evaluate(([s, n]) => document.querySelector(s).getAttribute(n), [selector, name]);
  }

  async isVisible(selector) {
    return this.evaluate((s) => document.querySelector(s)?.checkVisibility() ?? false, selector);
  }

  async addScript(path) {
    await this.evaluate((source) => {
      const script = document.createElement('script');
      script.textContent = source;
      document.head.append(script);
    }, readFileSync(path, 'utf8'));
  }

  // A download the page offers, caught in the page: the link it clicks and
  // the bytes of its blob, read before the page lets the blob go.
  async downloadFrom(selector) {
    await this.evaluate(() => {
      if (window.grifografDownloads) return;
      window.grifografDownloads = [];
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function caught() {
        if (!this.download) return click.call(this);
        const entry = { name: this.download, bytes: null };
        window.grifografDownloads.push(entry);
        fetch(this.href).then((r) => r.arrayBuffer()).then((buffer) => {
          let text = '';
          for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
          entry.bytes = btoa(text);
        });
        return undefined;
      };
    });
    const before = await this.evaluate(() => window.grifografDownloads.length);
    await this.click(selector);
    const end = Date.now() + 30000;
    for (;;) {
      const entry = await this.evaluate((n) => window.grifografDownloads[n] ?? null, before);
      if (entry?.bytes !== null && entry !== null) return { name: entry.name, bytes: Buffer.from(entry.bytes, 'base64') };
      if (Date.now() > end) throw new Error(`${this.engine}: ${selector} offered no download`);
      await delay(20);
    }
  }
}

class PlaywrightPage extends EnginePage {
  constructor(page, context) {
    super('chromium');
    this.page = page;
    this.context = context;
    page.on('pageerror', (error) => this.errors.push(error.message));
  }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  url() { return this.page.url(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  click(selector) { return this.page.click(selector); }
  press(key) { return this.page.keyboard.press(key); }
  screenshot(path) { return this.page.screenshot({ path, fullPage: true }); }
  pdf() { return this.page.pdf({ preferCSSPageSize: true, printBackground: true }); }
  async downloadFrom(selector) {
    const [download] = await Promise.all([this.page.waitForEvent('download'), this.page.click(selector)]);
    const folder = mkdtempSync(join(tmpdir(), 'grifograf-download-'));
    const path = join(folder, 'file');
    await download.saveAs(path);
    const bytes = readFileSync(path);
    rmSync(folder, { recursive: true, force: true });
    return { name: download.suggestedFilename(), bytes };
  }
  close() { return this.context.close(); }
}

class PuppeteerPage extends EnginePage {
  constructor(page, context) {
    super('firefox');
    this.page = page;
    this.context = context;
    page.on('pageerror', (error) => this.errors.push(error.message));
  }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  url() { return this.page.url(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  click(selector) { return this.page.click(selector); }
  press(key) { return this.page.keyboard.press(key); }
  screenshot(path) { return this.page.screenshot({ path, fullPage: true }); }
  pdf() { return this.page.pdf({ preferCSSPageSize: true, printBackground: true }); }
  close() { return this.context.close(); }
}

class SeleniumPage extends EnginePage {
  constructor(session) {
    super('webkit');
    this.session = session;
    this.driver = session.driver;
  }
  goto(url) { return this.driver.get(url); }
  reload() { return this.driver.navigate().refresh(); }
  url() { return this.driver.getCurrentUrl(); }
  // The function's source runs in the page; its promise is awaited there.
  async evaluate(fn, arg) {
    const result = await this.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()})(arguments[0]))
        .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error) }));`, arg);
    if (result.error) throw new Error(result.error);
    return result.value;
  }
  // WebKitWebDriver's own click waits for the page to settle, a fifth of a
  // second each; the element's click runs the same handlers (and submits a
  // form from its button) in one call. Keys stay the driver's own.
  async click(selector) {
    await this.evaluate((s) => {
      const target = document.querySelector(s);
      if (!target) throw new Error(`no ${s}`);
      target.click();
    }, selector);
  }
  async press(key) {
    const { Key } = await import('selenium-webdriver');
    await this.driver.actions().sendKeys(Key[key.toUpperCase()] ?? key).perform();
  }
  async screenshot(path) {
    writeFileSync(path, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }
  pdf() {
    return Promise.reject(new Error('WebKitWebDriver has no print command'));
  }
  async close() {
    await this.driver.get('about:blank');
    this.session.busy = false;
  }
}

// A session of one engine: pages under a locale and a viewport.
async function chromiumEngine() {
  const browser = await chromium.launch({ executablePath: Programs.chromium, headless: true, args: chromiumArguments() });
  return {
    name: 'chromium',
    canPrint: true,
    async newPage({ locale, width, height }) {
      const context = await browser.newContext({ locale, viewport: { width, height }, acceptDownloads: true });
      return new PlaywrightPage(await context.newPage(), context);
    },
    close: () => browser.close(),
  };
}

async function firefoxEngine() {
  const { default: puppeteer } = await import('puppeteer-core');
  const browsers = new Map();
  const browserFor = (locale) => {
    if (!browsers.has(locale)) {
      browsers.set(locale, puppeteer.launch({
        browser: 'firefox',
        executablePath: Programs.firefox,
        headless: true,
        env: localeEnvironment(locale),
        extraPrefsFirefox: { ...FirefoxPreferences, 'intl.accept_languages': locale },
      }));
    }
    return browsers.get(locale);
  };
  return {
    name: 'firefox',
    canPrint: true,
    async newPage({ locale, width, height }) {
      const context = await (await browserFor(locale)).createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height });
      return new PuppeteerPage(page, context);
    },
    async close() {
      await Promise.all([...browsers.values()].map(async (b) => (await b).close()));
    },
  };
}

// An X server of its own, on the first free display, which Xvfb names
// itself. WebKit gives focus (and :focus-visible) only to the active window;
// with no window manager that is the window under the pointer, which stays
// at the screen's centre: a small screen puts it inside every window.
function startXvfb() {
  return new Promise((done, fail) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '400x400x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let text = '';
    server.once('error', fail);
    server.stderr.resume();
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done({ name: `:${text.trim()}`, server });
    });
    server.once('exit', (code) => fail(new Error(`Xvfb ended with ${code}`)));
  });
}

// One WebKitWebDriver and MiniBrowser per locale, each on an X server of
// its own and used by one page at a time; a page's close leaves it on
// about:blank for the next.
async function webkitEngine() {
  const { Builder, Capabilities } = await import('selenium-webdriver');
  const sessions = [];
  const start = async (locale) => {
    const port = await freePort();
    const display = await startXvfb();
    const driverProcess = spawn(Programs.webkitDriver, [`--port=${port}`, '--host=127.0.0.1'],
      { env: { ...localeEnvironment(locale), DISPLAY: display.name }, stdio: ['ignore', 'ignore', 'pipe'] });
    driverProcess.stderr.resume();
    const capabilities = new Capabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: Programs.miniBrowser, args: ['--automation'] },
    });
    let driver;
    for (let attempt = 0; !driver; ++attempt) {
      try {
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
      } catch (error) {
        if (attempt > 50) throw error;
        await delay(100);
      }
    }
    await driver.manage().setTimeouts({ script: 60000 });
    const session = { locale, driver, driverProcess, display, busy: false };
    sessions.push(session);
    return session;
  };
  return {
    name: 'webkit',
    canPrint: false,
    async newPage({ locale, width, height }) {
      const session = sessions.find((s) => s.locale === locale && !s.busy) ?? await start(locale);
      session.busy = true;
      const page = new SeleniumPage(session);
      // The window's size as the viewport's: what the window adds around
      // the page is measured and added. MiniBrowser's window is never
      // narrower than its toolbar (447 px): a narrower page is laid out
      // at that width, which page.viewport tells.
      const window = session.driver.manage().window();
      await window.setRect({ width, height });
      const rect = await window.getRect();
      const [innerWidth, innerHeight] = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
      const extraWidth = rect.width - innerWidth;
      const extraHeight = rect.height - innerHeight;
      if (rect.width === width && (extraWidth > 0 || extraHeight > 0)) {
        await window.setRect({ width: width + extraWidth, height: height + extraHeight });
      } else if (extraHeight > 0) {
        await window.setRect({ width: rect.width, height: height + extraHeight });
      }
      page.viewport = await page.evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));
      return page;
    },
    async close() {
      for (const session of sessions) {
        await session.driver.quit().catch(() => undefined);
        session.driverProcess.kill();
        session.display.server.kill();
      }
    },
  };
}

export async function launchEngine(name = engineName()) {
  return { chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine }[name]();
}

export { chromium };
