import { api } from "../client/commands";

export interface Account {
  id: number;
  code: string;
  name: string;
  type: string;
  category: string;
  is_cash: boolean;
  active: boolean;
}

let cached: Promise<Account[]> | null = null;

// One request shared by every screen; asked again only on refresh, or after
// a failure.
export function accountList(refresh = false): Promise<Account[]> {
  if (!cached || refresh) {
    const p = api.accounts() as Promise<unknown> as Promise<Account[]>;
    cached = p;
    p.catch(() => {
      if (cached === p) cached = null;
    });
  }
  return cached;
}

export async function activeAccounts(filter?: (a: Account) => boolean): Promise<Account[]> {
  const all = await accountList();
  return all.filter((a) => a.active && (!filter || filter(a)));
}
