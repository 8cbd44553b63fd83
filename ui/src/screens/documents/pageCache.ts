// The pages of a long document list that are held in memory: at most
// MAX_PAGES of PAGE_ROWS rows, the page stored first dropped when one more
// arrives, at most one request per page in flight, and answers of an earlier
// search (generation) ignored.
export const PAGE_ROWS = 100;
export const MAX_PAGES = 20;

export class PageCache<T> {
  private gen = 0;
  private pages = new Map<number, T[]>();
  private fetching = new Set<number>();

  // A new search: everything held or asked for so far no longer counts.
  reset(): void {
    this.gen++;
    this.pages.clear();
    this.fetching.clear();
  }

  get size(): number {
    return this.pages.size;
  }

  row(index: number): T | undefined {
    return this.pages.get(Math.floor(index / PAGE_ROWS))?.[index % PAGE_ROWS];
  }

  // Marks page n as asked for and answers the generation to hand back with
  // its answer, or null when the page is held or already on its way.
  begin(n: number): number | null {
    if (this.pages.has(n) || this.fetching.has(n)) return null;
    this.fetching.add(n);
    return this.gen;
  }

  // Stores an answer; false when it belongs to an earlier search.
  store(gen: number, n: number, rows: T[]): boolean {
    if (gen !== this.gen) return false;
    this.fetching.delete(n);
    this.pages.set(n, rows);
    while (this.pages.size > MAX_PAGES) this.pages.delete(this.pages.keys().next().value as number);
    return true;
  }

  // A failed request; false when it belongs to an earlier search.
  failed(gen: number, n: number): boolean {
    if (gen !== this.gen) return false;
    this.fetching.delete(n);
    return true;
  }
}
